// SPDX-License-Identifier: GPL-3.0-or-later
// The command-frame table: every command the program sends to the display outside the
// firmware update is a copy of one entry with its data placed at Data_Pos. Only frames that
// an operation sends are here, each named by what it does.
//   02 05 <letter> <data> 03   settings letters (STX, 05, letter, data, ETX)
//   02 F4/F5/F6/FD/FF/FC ...   command byte after STX, no ETX
//   40 F0 ...                  boot-loader requests
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vfd {

struct CmdFrame {
  uint32_t length;      // bytes of cmd that are sent
  uint8_t cmd[32];      // the frame template
  uint32_t Data_Pos;    // where the operation's data go in cmd
  uint32_t Data_Len;    // data bytes the frame carries, where the operation uses it
};
static_assert(sizeof(CmdFrame) == 44);

// Positions in the table.
enum CmdIndex : size_t {
  kCmdCommandType = 0,
  kCmdCharacterSet = 1,
  kCmdCodePage = 2,
  kCmdMessage = 3,
  kCmdDisableCharacter = 4,
  kCmdDefineCharacter = 5,
  kCmdReadGlyphs = 6,
  kCmdSetDefault = 7,
  kCmdDisplayInfo = 8,
  kCmdMessageQuery = 9,
  kCmdVariantQuery = 10,
  kCmdSettingsQuery = 11,
  kCmdIdentityQuery = 12,
  kCmdLineFrame = 13,
  kCmdEnterBoot = 14,
  kCmdBootProbe = 15,
  kCmdBootIdentity = 16,
  kCmdDemo = 17,
  kCmdClearByte = 18,
  kCmdReadFlags = 19,
  kCmdDefaultsQuery = 20,
  kCmdLogoPage = 21,
  kCmdFrameCount = 22,
};

extern const std::array<CmdFrame, kCmdFrameCount> kCmdFrames;

// The logo page frame is 246 bytes on the wire; the table keeps its first 32.
inline constexpr size_t kLogoPageFrameBytes = 246;

}  // namespace vfd
