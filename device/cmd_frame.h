// The command-frame table: every application-mode command sent to the display is a copy of
// one entry with its data placed at Data_Pos.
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
  kCmdLetterL = 0,
  kCmdLetterB = 1,
  kCmdLetterP = 2,
  kCmdLetterS = 3,
  kCmdCommandType = 4,
  kCmdCharacterSet = 5,
  kCmdCodePage = 6,
  kCmdLetterD = 7,
  kCmdLetterV = 8,
  kCmdLetterM = 9,
  kCmdMessage = 10,
  kCmdDisableCharacter = 11,
  kCmdFd5501 = 12,
  kCmdDefineCharacter = 13,
  kCmdFd5503 = 14,
  kCmdReadGlyphs = 15,
  kCmdSetDefault = 16,
  kCmdDisplayInfo = 17,
  kCmdF40400 = 18,
  kCmdMessageQuery = 19,
  kCmdF407 = 20,
  kCmdF408 = 21,
  kCmdVariantQuery = 22,
  kCmdSettingsQuery = 23,
  kCmdIdentityQuery = 24,
  kCmdLineFrame = 25,
  kCmdEnterBoot = 26,
  kCmdBootProbe = 27,
  kCmdBootIdentity = 28,
  kCmdDemo = 29,
  kCmdClearByte = 30,
  kCmdReadFlags = 31,
  kCmdDefaultsQuery = 32,
  kCmdLogoPage = 33,
  kCmdFrameCount = 34,
};

extern const std::array<CmdFrame, kCmdFrameCount> kCmdFrames;

// The logo page frame is 246 bytes on the wire; the table keeps its first 32.
inline constexpr size_t kLogoPageFrameBytes = 246;

}  // namespace vfd
