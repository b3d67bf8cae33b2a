// SPDX-License-Identifier: GPL-3.0-or-later
// Line settings in their two forms: the settings text that the computer's side of the line
// applies ("19200,e,8,1"), and the codes that the line frame carries to the display.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/device_config.h"

namespace vfd {

// The baud rates of the record's baud codes '0'..'3' (also the configuration page's list).
inline constexpr std::array<const char*, 4> kBaudTexts = {"4800", "9600", "19200", "38400"};

// The parity letter of a settings text: lower case for this side of the line ("19200,e,8,1"),
// upper case where the probe and the external writer program spell it ("9600,N,8,1").
enum class ParityLetters { kLower, kUpper };

// From the record's codes: baud '0'..'3', parity '0'..'2', data bits '7'/'8', then ",1".
// A code outside its range adds nothing for its field.
std::string SettingsTextFromCodes(char baudCode, char parityCode, char dataBitsCode,
                                  ParityLetters letters);

// Which of the record's line codes lie outside the display's 24 line settings: empty when
// all three are good, else the first one that is not, named for a person ("the baud rate
// value 52 ...").
std::string LineCodeOutsideSettings(char baudCode, char parityCode, char dataBitsCode);

// The probe's line settings, tried in this order: baud rate (outer), parity, data bits
// (inner); attempt 0 is "4800,N,8,1", attempt 23 is "38400,O,7,1".
inline constexpr size_t kProbeSettingsCount = 24;
std::string ProbeSettingsText(size_t attempt);
// The attempt whose text this is, the parity letter in either case ("38400,n,8,1" is 18);
// nullopt for a text the probe never tries.
std::optional<size_t> ProbeAttemptOf(std::string_view settingsText);

// What "set default" restores: the display's factory line settings.
inline constexpr const char* kFactorySettingsText = "9600,N,8,1";

// The codes as the display takes them in the line frame. A variant-1 display numbers baud
// rates and parities differently; the data-bits code is the same for both.
struct LineCodes {
  char dataBits;
  char baud;
  char parity;
};
LineCodes DisplayLineCodes(const DeviceConfig& config, int32_t variant);

// The line frame: 02 F6 <data bits> <baud> <parity>.
std::vector<uint8_t> LineFrame(const LineCodes& codes);

}  // namespace vfd
