/*
 * Checks that SettingsReportLines lays one set of inputs out as a fixed block of titled lines. It
 * also checks that the display-info and message flags change only the text of the last two lines,
 * and that DeviceVersionValue picks the part of the firmware text to show for each mode, cut to 31
 * characters.
 */
#include "control/settings_report.h"

#include <gtest/gtest.h>

namespace vfd {
namespace {

// Every field is set, so each line of the report has a value to check; the second test starts from
// this record and changes only the two flags.
ReportInputs OneRecord() {
  ReportInputs in;
  in.versionText = "PN:7QXKRT2(009)";
  in.currentPort = "ttyUSB0";
  in.baud = "9600";
  in.parity = "None";
  in.dataBits = "8";
  in.characterSet = "0=USA";
  in.codePage = "31=USER-Define Character";
  in.defaultCharacterSet = "0=USA";
  in.defaultCodePage = "0=PC437 (USA: Standard Europe)";
  in.commandType = "1=ESC/POS";
  in.displayInfo = true;
  in.messageComplete = true;
  // The trailing spaces reach the report's last line untouched, as the expected block shows.
  in.messageText = "Welcome  ";
  return in;
}

TEST(SettingsReport, ListsEverySettingInItsPlace) {
  const std::vector<std::string> expected = {
      "Firmware Version :PN:7QXKRT2(009)",
      "==============================================",
      "",
      "Interface:",
      "\t Serial Port:ttyUSB0",
      "",
      "Connection:",
      "\t Baud Rate:9600",
      "\t Parity:None",
      "\t Data Bits:8",
      "",
      "International:",
      "\t Character (0x20~0x7F):0=USA",
      "\t Code (0x80~0xFF):31=USER-Define Character",
      "\t Default Language(0x20~0x7F):0=USA",
      "\t Default Language(0x80~0xFF):0=PC437 (USA: Standard Europe)",
      "",
      "Command Type:",
      "\t 1=ESC/POS",
      "",
      "Power UP:",
      "\t Display Info: Enable",
      "Welcome  ",
  };
  const std::vector<std::string> lines = SettingsReportLines(OneRecord());
  // The count is asserted first so that a report of the wrong length stops here; the expected
  // block has 23 lines, and the last two are the display-info line and the message.
  ASSERT_EQ(lines.size(), static_cast<size_t>(kReportLines));
  EXPECT_EQ(lines, expected);
}

TEST(SettingsReport, DisabledInfoAndAnIncompleteMessage) {
  ReportInputs in = OneRecord();
  in.displayInfo = false;
  in.messageComplete = false;
  // Indices 21 and 22 are those last two lines; with messageComplete false the message line
  // becomes a fixed notice instead of messageText.
  const std::vector<std::string> lines = SettingsReportLines(in);
  EXPECT_EQ(lines[21], "\t Display Info: Disable");
  EXPECT_EQ(lines[22], "Message Function Not Support");
}

// With false the leading "PN:" is dropped, so "PN:" alone gives an empty text; with true the text
// is kept whole. In either mode at most 31 characters stay, so 40 characters give 31.
TEST(DeviceVersionValue, ShowsThePartOfTheVersionTextForTheMode) {
  EXPECT_EQ(DeviceVersionValue(false, "PN:7QXKRT2(009)"), "7QXKRT2(009)");
  EXPECT_EQ(DeviceVersionValue(true, "ISP V1.00"), "ISP V1.00");  // the whole text, not "ISP V"
  EXPECT_EQ(DeviceVersionValue(true, "ISP12 boot"), "ISP12 boot");
  EXPECT_EQ(DeviceVersionValue(true, std::string(40, 'b')), std::string(31, 'b'));
  EXPECT_EQ(DeviceVersionValue(false, "PN:"), "");
  EXPECT_EQ(DeviceVersionValue(false, ""), "");
  EXPECT_EQ(DeviceVersionValue(true, "ab"), "ab");
  EXPECT_EQ(DeviceVersionValue(false, "PN:" + std::string(40, 'v')), std::string(31, 'v'));
}

}  // namespace
}  // namespace vfd
