// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/verification.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace vfd {

namespace {

// Formatted trace lines longer than 259 characters are cut; vsnprintf always terminates the
// buffer.
constexpr size_t kTraceLineBytes = 260;
constexpr size_t kVersionPrefixChars = 3;  // "PN:"

__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
  char line[kTraceLineBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  return line;
}

void Fail(Verdict& v, const char* text) {
  v.pass = false;
  v.failureText = text;
}

// The settings chain: the first field that differs, with its failure text.
const char* FirstChainDifference(const DeviceConfig& file, const DeviceConfig& dev,
                                 Verdict& v) {
  // Checked in this order and ended at the first difference, so a baud mismatch hides every later
  // field of the chain.
  if (file.baudCode != dev.baudCode) return "Fail! Baud Rate Incorrectly!";
  if (file.parityCode != dev.parityCode) return "Fail! Parity Incorrectly!";
  if (file.dataBitsCode != dev.dataBitsCode) return "Fail! Data Bit Incorrectly!";
  if (file._DisInfo != dev._DisInfo) return "Fail! Display Information Incorrectly!";
  // Only the first kDisplayMessageBytes are compared; the trace prints at most that many
  // characters of each, fewer if a zero byte comes earlier.
  if (std::memcmp(file.message, dev.message, kDisplayMessageBytes) != 0) {
    v.traceLines.push_back(Format("File::%.*s, Device::%.*s", int(kDisplayMessageBytes),
                                  reinterpret_cast<const char*>(file.message),
                                  int(kDisplayMessageBytes),
                                  reinterpret_cast<const char*>(dev.message)));
    return "Fail! Message Incorrectly!";
  }
  if (file.charSet != dev.charSet) return "Fail! International Character Incorrectly!";
  if (file.codePage != dev.codePage) return "Fail! International Code Incorrectly!";
  return nullptr;
}

void CompareSettings(const DeviceConfig& file, const DeviceConfig& dev, Verdict& v) {
  if (const char* text = FirstChainDifference(file, dev, v)) Fail(v, text);
  // Checked after the chain whatever it found, so a command-type difference replaces any chain
  // failure text.
  if (file.commandType != dev.commandType) {
    v.traceLines.push_back(Format("File::%d \t Dev::%d", file.commandType, dev.commandType));
    Fail(v, "Fail! Command Type Incorrectly!");
  }
}

}  // namespace

Verdict VerifyDisplay(const VerifyInput& in) {
  Verdict v;
  v.traceLines.push_back(Format("Firmware Version:%s", in.versionText.c_str()));
  // With neither /c nor /u given nothing is compared, and the verdict passes with only the version
  // trace line.
  if ((in.configGiven || in.firmwareGiven) && !in.linked) {
    Fail(v, kNotConnectedText);
    return v;
  }

  if (in.firmwareGiven && !in.fileVersion) {
    Fail(v, kFirmwareVersionUnreadText);
  } else if (in.firmwareGiven) {
    const std::string_view text = in.versionText;
    // std::min keeps substr from throwing on a text shorter than the "PN:" prefix; "PN" gives an
    // empty device version, which matches only an empty file version.
    const std::string deviceVersion(text.substr(std::min(text.size(), kVersionPrefixChars)));
    if (deviceVersion != *in.fileVersion) {
      v.traceLines.push_back(
          Format("Device: %s \t File: %s", deviceVersion.c_str(), in.fileVersion->c_str()));
      Fail(v, "Fail! Firmware Version Incorrectly!");
    }
  }

  // Runs after the firmware check, so a settings failure text replaces a firmware one; the file is
  // checked before the display.
  if (in.configGiven) {
    if (!in.fileConfig) {
      Fail(v, kConfigFileUnreadableText);
    } else if (!in.deviceConfig) {
      Fail(v, kDeviceUnreadText);
    } else {
      CompareSettings(*in.fileConfig, *in.deviceConfig, v);
    }
  }
  return v;
}

}  // namespace vfd
