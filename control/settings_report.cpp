/*
 * Builds the 23-line "Check Settings" report from the texts the page shows, and derives the
 * "Device Version" value from the device's version text. Both are plain functions of their inputs,
 * so the window and the console print the same result.
 */
#include "control/settings_report.h"

#include "platform/code_page.h"

namespace vfd {

// The line order is fixed and kReportLines must match it; when the message function is not
// supported, a notice replaces the message text.
std::vector<std::string> SettingsReportLines(const ReportInputs& in) {
  return {
      "Firmware Version :" + in.versionText,
      std::string(46, '='),
      "",
      "Interface:",
      "\t Serial Port:" + in.currentPort,
      "",
      "Connection:",
      "\t Baud Rate:" + in.baud,
      "\t Parity:" + in.parity,
      "\t Data Bits:" + in.dataBits,
      "",
      "International:",
      "\t Character (0x20~0x7F):" + in.characterSet,
      "\t Code (0x80~0xFF):" + in.codePage,
      "\t Default Language(0x20~0x7F):" + in.defaultCharacterSet,
      "\t Default Language(0x80~0xFF):" + in.defaultCodePage,
      "",
      "Command Type:",
      "\t " + in.commandType,
      "",
      "Power UP:",
      in.displayInfo ? "\t Display Info: Enable" : "\t Display Info: Disable",
      in.messageComplete ? in.messageText : "Message Function Not Support",
  };
}

// In application mode the first three characters are dropped, so "PN:1.2" gives "1.2", while a
// text of three characters or fewer gives an empty value.
std::string DeviceVersionValue(bool bootMode, std::string_view versionText) {
  constexpr size_t kApplicationPrefixChars = 3;  // "PN:"
  const std::string_view value =
      bootMode ? versionText
               : (versionText.size() > kApplicationPrefixChars
                      ? versionText.substr(kApplicationPrefixChars)
                      : std::string_view());
  return std::string(CutUtf8(value, kDeviceVersionMaxBytes));
}

}  // namespace vfd
