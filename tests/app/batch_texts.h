// SPDX-License-Identifier: GPL-3.0-or-later
// Texts that the process runs of vfdconfig share: a settings file and a fragment check.
#pragma once

#include <string>

namespace vfd::test {

// A settings file: 19200 baud, no parity, 8 data bits, display info on, character set 3,
// code page 2, command type 1; a 24-byte message whose last 4 bytes never reach the display.
inline const std::string kStoreCfg =
    "010150480302010056\r\n"
    "msg=WELCOME TO OUR STORE1234\r\n"
    "DL1=0\r\n"
    "DL2=0\r\n";

inline bool Contains(const std::string& text, const std::string& fragment) {
  return text.find(fragment) != std::string::npos;
}

}  // namespace vfd::test
