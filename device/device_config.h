// SPDX-License-Identifier: GPL-3.0-or-later
// The display's settings as the program holds them: one 99-byte record whose byte order is
// fixed (the settings file, the verification and the firmware update rely on it).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vfd {

struct DeviceConfig {
  char baudCode;            // '0'..'3' = 4800, 9600, 19200, 38400
  char parityCode;          // '0' none, '1' even, '2' odd
  char dataBitsCode;        // '7' or '8'
  uint8_t _DisInfo;         // 1: show information and power-up message at switch-on
  uint8_t message[24];      // power-up message, no terminator; the display keeps 20 bytes
  char firmwareText[64];    // terminated copy of DeviceLink::versionText
  uint8_t charSet;          // character set for 0x20..0x7F; 31 = user-defined
  uint8_t codePage;         // code page for 0x80..0xFF; 31 = user-defined (enables DL2)
  uint8_t DL1;              // default character set beneath the user-defined one
  uint8_t DL2;              // default code page beneath the user-defined one
  char commandType;         // '0'..'7': index into the command-type list of the variant
  uint8_t messageComplete;  // 1 when the last read received all 20 message bytes
  uint8_t variant;          // the display's answer to the variant query
};

static_assert(sizeof(DeviceConfig) == 99);
static_assert(offsetof(DeviceConfig, baudCode) == 0);
static_assert(offsetof(DeviceConfig, parityCode) == 1);
static_assert(offsetof(DeviceConfig, dataBitsCode) == 2);
static_assert(offsetof(DeviceConfig, _DisInfo) == 3);
static_assert(offsetof(DeviceConfig, message) == 4);
static_assert(offsetof(DeviceConfig, firmwareText) == 28);
static_assert(offsetof(DeviceConfig, charSet) == 92);
static_assert(offsetof(DeviceConfig, codePage) == 93);
static_assert(offsetof(DeviceConfig, DL1) == 94);
static_assert(offsetof(DeviceConfig, DL2) == 95);
static_assert(offsetof(DeviceConfig, commandType) == 96);
static_assert(offsetof(DeviceConfig, messageComplete) == 97);
static_assert(offsetof(DeviceConfig, variant) == 98);

// Bytes of the message that reach the display.
inline constexpr size_t kDisplayMessageBytes = 20;

}  // namespace vfd
