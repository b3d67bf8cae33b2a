// SPDX-License-Identifier: GPL-3.0-or-later
// The verdict of /v: the display's settings and firmware version compared with the settings
// file of an earlier /c and the firmware file of an earlier /u. Pure: the argument loop reads
// both sides, this decides and says why.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device/device_config.h"

namespace vfd {

struct VerifyInput {
  bool configGiven = false;                  // a /c came earlier
  std::optional<DeviceConfig> fileConfig;    // its file, imported; nothing when unreadable
  std::optional<DeviceConfig> deviceConfig;  // the display's settings; nothing when not read
  bool firmwareGiven = false;                // a /u came earlier
  std::optional<std::string> fileVersion;    // version in /u's firmware file; nothing: not read
  bool linked = false;                       // a display is connected
  std::string versionText;                   // DeviceLink::versionText, "PN:" + version
};

struct Verdict {
  bool pass = true;
  std::string failureText;              // the last difference found; empty on a pass
  std::vector<std::string> traceLines;  // for DebugTrace, in order
};

// Firmware version first, then the chain baud, parity, data bits, display info, the first
// 20 message bytes, character set, code page (stopping at the first difference), then the
// command type; each difference replaces the failure text, so the command type wins over the
// chain and the chain over the firmware version. DL1, DL2 and message bytes past the 20th
// are not compared. Asked to compare anything without a display, it fails with
// kNotConnectedText instead of comparing empty records; a /u whose firmware version could
// not be taken fails with kFirmwareVersionUnreadText rather than pass unchecked.
Verdict VerifyDisplay(const VerifyInput& in);

inline constexpr const char* kPassText = "PASS!";
inline constexpr const char* kFailTitle = "Fail!";
inline constexpr const char* kNotConnectedText = "Fail! Device Not Connected, nothing compared!";
inline constexpr const char* kConfigFileUnreadableText = "Fail! Configure File Not Read!";
inline constexpr const char* kDeviceUnreadText = "Fail! Device Settings Not Read!";
inline constexpr const char* kFirmwareVersionUnreadText = "Fail! Firmware Version Not Read!";

}  // namespace vfd
