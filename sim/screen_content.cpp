// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/screen_content.h"

#include <algorithm>

namespace vfd::sim {

namespace {

// Used to find a glyph dot's byte (dot / 8) and its bit, counted from the most significant end.
constexpr size_t kBitsPerByte = 8;

}  // namespace

// Dots are numbered row by row; dot 9 reads bit 6 (mask 0x40) of byte 1 and lands in row 9 /
// kGlyphColumns. Within a row, the leftmost column goes to the highest of the low kGlyphColumns
// bits.
GlyphRows UserGlyphRows(const std::array<uint8_t, kUserGlyphBytes>& bytes) {
  GlyphRows rows{};
  for (int dot = 0; dot < kGlyphColumns * kGlyphRows; ++dot) {
    const size_t bit = size_t(dot);
    const bool lit = (bytes[bit / kBitsPerByte] >> (kBitsPerByte - 1 - bit % kBitsPerByte)) & 1;
    if (lit) rows[size_t(dot / kGlyphColumns)] |= uint8_t(1u << (kGlyphColumns - 1 - dot % kGlyphColumns));
  }
  return rows;
}

// Codes below kFirstUserCode never consult the user table. At or above it, the table index is code
// - kFirstUserCode, so 0xFF maps to the last entry.
GlyphRows ScreenContent::GlyphOf(uint8_t code) const {
  if (code >= kFirstUserCode) {
    const size_t index = size_t(code - kFirstUserCode);
    if (userGlyphs.enabled[index]) return UserGlyphRows(userGlyphs.glyphs[index]);
  }
  return BuiltinGlyph(code).value_or(BoxGlyph());
}

// The branches are tried in order: boot mode first, then shown text, then the logo, then display
// information. When none applies, the result is blank cells of kind kCharacters. The logo and the
// user glyphs are copied in every case.
ScreenContent ContentOf(const DisplayState& state) {
  ScreenContent content;
  content.logo = state.logo;
  content.userGlyphs.glyphs = state.font.glyphs;
  content.userGlyphs.enabled = state.font.userGlyph;
  using Shows = DisplayScreen::Shows;
  const bool graphic = IsGraphicFirmware(state.firmwareText);
  if (state.bootMode) {
    content.kind = ScreenContent::Kind::kDark;
  } else if (state.screen.shows == Shows::kText) {
    content.cells = state.screen.cells;
  } else if (graphic && (state.screen.shows == Shows::kLogo || !state.logo.Blank())) {
    content.kind = ScreenContent::Kind::kLogo;
  } else if (state.settings.disInfo != 0) {
    std::copy(state.settings.message.begin(), state.settings.message.end(), content.cells.begin());
    const std::string& info = state.firmwareText;
    // The firmware text is cut at one line's width and starts at the first cell of the lower line.
    std::copy_n(info.begin(), std::min<size_t>(info.size(), kScreenColumns),
                content.cells.begin() + kScreenColumns);
  }
  return content;
}

}  // namespace vfd::sim
