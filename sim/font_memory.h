// SPDX-License-Identifier: GPL-3.0-or-later
// The display's user-defined characters: a 5x7 glyph for each code 0x20..0xFF and whether
// the code shows it or keeps the built-in glyph. A display fresh from the factory has no
// user glyphs. Written from the display's side; it shares nothing with the program's font
// code, so that the simulator checks the program's frames independently.
//
// Font frames (02 FD 55 <sub-command> ...):
//   02 FD 55 02 <code> <g0..g4>   define: store the glyph, show it; answer 55
//   02 FD 55 00 <code>            disable: keep the glyph, show the built-in one; answer 55
//   02 FD 55 04 00                read glyphs: 6-byte records <code> <g0..g4>, 0xFF's last
//   02 FD 55 06 00                read flags: 32 bytes, bit i of byte j set = code 8j+i
//                                 shows its user glyph
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vfd::sim {

inline constexpr uint8_t kFontFirstCode = 0x20;
inline constexpr size_t kFontCodes = 224;
inline constexpr size_t kGlyphBytes = 5;
inline constexpr size_t kFlagsBitmapBytes = 32;
inline constexpr uint8_t kFontAck = 0x55;
inline constexpr uint8_t kFontNak = 0x15;
// The record the display slips into the glyph stream under the low-record fault.
inline constexpr uint8_t kLowRecordCode = 0x1F;

using Glyph = std::array<uint8_t, kGlyphBytes>;

struct FontMemory {
  std::array<Glyph, kFontCodes> glyphs{};
  std::array<bool, kFontCodes> userGlyph{};  // false: the built-in glyph shows

  bool operator==(const FontMemory&) const = default;
};

// Wrong font behaviours. A code of -1 means "never".
struct FontFaults {
  int nakCode = -1;        // the define/disable frame of this code is answered 0x15, not stored
  int noAckCode = -1;      // the define/disable frame of this code gets no answer, not stored
  bool lowRecord = false;  // the glyph stream carries a record of code 0x1F after 0x40's
  int earlyEndAfter = -1;  // the glyph stream jumps from this code's record to 0xFF's
  int flagsBytes = static_cast<int>(kFlagsBitmapBytes);  // the flags answer is cut to this

  bool operator==(const FontFaults&) const = default;
};

// Define and disable take codes 0x20..0xFF, put their acknowledgement (if any) into answer
// and return whether the character was stored.
bool DefineCharacter(FontMemory& font, uint8_t code, std::span<const uint8_t> glyph,
                     const FontFaults& faults, std::vector<uint8_t>& answer);
bool DisableCharacter(FontMemory& font, uint8_t code, const FontFaults& faults,
                      std::vector<uint8_t>& answer);
// The answers to the two read requests.
std::vector<uint8_t> GlyphStream(const FontMemory& font, const FontFaults& faults);
std::vector<uint8_t> FlagsBitmap(const FontMemory& font, const FontFaults& faults);

}  // namespace vfd::sim
