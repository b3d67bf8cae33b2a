// SPDX-License-Identifier: GPL-3.0-or-later
// Frames as the display receives them: a copy of one command-frame entry with the
// operation's data written from Data_Pos on, cut to the entry's length.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "device/cmd_frame.h"

namespace vfd {

// Bytes of the entry's length beyond its 32-byte template are zero (the logo page frame).
// Data that would run past the length is left out.
std::vector<uint8_t> BuildFrame(CmdIndex which, std::span<const uint8_t> data = {});

inline std::vector<uint8_t> BuildFrame(CmdIndex which, uint8_t dataByte) {
  return BuildFrame(which, std::span<const uint8_t>(&dataByte, 1));
}

}  // namespace vfd
