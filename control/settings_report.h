// The plain-text settings report of the "Check Settings" page, and the "Device Version"
// value of the "Firmware Update" tab.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vfd {

// The texts the configuration page's controls show, and what else the report needs.
struct ReportInputs {
  std::string versionText;          // DeviceLink::versionText
  std::string currentPort;
  std::string baud;                 // ComboBox1
  std::string parity;               // ComboBox2
  std::string dataBits;             // ComboBox3
  std::string characterSet;         // ComboBox4
  std::string codePage;             // ComboBox5
  std::string defaultCharacterSet;  // ComboBox7
  std::string defaultCodePage;      // ComboBox8
  std::string commandType;          // ComboBox6
  bool displayInfo = false;         // _DisInfo != 0
  bool messageComplete = false;
  std::string messageText;          // Edit1's text (UTF-8)
};

inline constexpr int kReportLines = 23;

// The 23 lines of the report. Line 22 is "\t Display Info: Enable" or, when _DisInfo is not
// set, "\t Display Info: Disable".
std::vector<std::string> SettingsReportLines(const ReportInputs& in);

inline constexpr size_t kDeviceVersionMaxBytes = 31;

// Boot loader: its whole version text ("ISP V1.00"); application: the text from its fourth
// character on (past "PN:"). Cut to 31 bytes at a UTF-8 boundary.
std::string DeviceVersionValue(bool bootMode, std::string_view versionText);

}  // namespace vfd
