// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes and flash addresses as a reason shows them: "DA", "0x3000".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vfd {

inline std::string HexByte(uint8_t value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

inline std::string HexAddress(uint32_t address) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%04X", address);
  return text;
}

}  // namespace vfd
