// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/font_memory.h"

#include <algorithm>

namespace vfd::sim {
namespace {

// The last code of the glyph stream; a stream cut short by the early-end fault still ends with
// this code's record.
constexpr uint8_t kLastCode = 0xFF;
constexpr uint8_t kLowRecordAfterCode = 0x40;
constexpr uint8_t kLowRecordFill = 0xEE;

// Maps code 0x20 to index 0 and 0xFF to 223; a code below 0x20 has no slot, so callers must pass
// 0x20..0xFF.
size_t IndexOf(uint8_t code) { return static_cast<size_t>(code - kFontFirstCode); }

// The acknowledgement of a define or disable frame; false when the frame is not stored.
bool Acknowledge(uint8_t code, const FontFaults& faults, std::vector<uint8_t>& answer) {
  // A fault code of -1 never equals a uint8_t code, so the defaults disable both faults; if both
  // name one code, no answer wins over the NAK.
  if (code == faults.noAckCode) return false;
  if (code == faults.nakCode) {
    answer.push_back(kFontNak);
    return false;
  }
  answer.push_back(kFontAck);
  return true;
}

void AppendRecord(std::vector<uint8_t>& stream, uint8_t code, const Glyph& glyph) {
  stream.push_back(code);
  stream.insert(stream.end(), glyph.begin(), glyph.end());
}

}  // namespace

bool DefineCharacter(FontMemory& font, uint8_t code, std::span<const uint8_t> glyph,
                     const FontFaults& faults, std::vector<uint8_t>& answer) {
  if (!Acknowledge(code, faults, answer)) return false;
  // Copies exactly kGlyphBytes bytes, so the span must hold at least five.
  std::copy_n(glyph.begin(), kGlyphBytes, font.glyphs[IndexOf(code)].begin());
  font.userGlyph[IndexOf(code)] = true;
  return true;
}

bool DisableCharacter(FontMemory& font, uint8_t code, const FontFaults& faults,
                      std::vector<uint8_t>& answer) {
  if (!Acknowledge(code, faults, answer)) return false;
  // The stored glyph is kept, so a later glyph read still returns it and a new define is not
  // needed to show it again.
  font.userGlyph[IndexOf(code)] = false;
  return true;
}

std::vector<uint8_t> GlyphStream(const FontMemory& font, const FontFaults& faults) {
  std::vector<uint8_t> stream;
  for (size_t i = 0; i < kFontCodes; ++i) {
    const auto code = static_cast<uint8_t>(kFontFirstCode + i);
    AppendRecord(stream, code, font.glyphs[i]);
    // With lowRecord, the six bytes of 0x40's record are followed by 1F and five fill bytes.
    if (faults.lowRecord && code == kLowRecordAfterCode) {
      Glyph noise;
      noise.fill(kLowRecordFill);
      AppendRecord(stream, kLowRecordCode, noise);
    }
    // With earlyEndAfter 0x80, records 0x20..0x80 are followed by 0xFF's and the stream stops; a
    // value of 0xFF is skipped, since its record already ends the loop.
    if (code == faults.earlyEndAfter && code != kLastCode) {
      AppendRecord(stream, kLastCode, font.glyphs[IndexOf(kLastCode)]);
      break;
    }
  }
  return stream;
}

std::vector<uint8_t> FlagsBitmap(const FontMemory& font, const FontFaults& faults) {
  std::vector<uint8_t> bitmap(kFlagsBitmapBytes, 0);  // codes 0x00..0x1F: built in
  for (size_t i = 0; i < kFontCodes; ++i) {
    const size_t code = kFontFirstCode + i;
    // Code 0x41 sets byte 8, bit 1.
    if (font.userGlyph[i]) bitmap[code / 8] |= static_cast<uint8_t>(1u << (code % 8));
  }
  // A flagsBytes of 10 keeps the first 10 bytes; a negative value gives an empty answer, and
  // anything above 32 keeps all 32.
  bitmap.resize(static_cast<size_t>(std::clamp(faults.flagsBytes, 0, int{kFlagsBitmapBytes})));
  return bitmap;
}

}  // namespace vfd::sim
