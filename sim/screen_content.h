// SPDX-License-Identifier: GPL-3.0-or-later
// What the display shows at a moment, for anything that draws it (the display window): the
// characters of its two lines with the glyph of each code, or its 240 x 64 logo, or nothing.
// Taken from the display's state; no drawing here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/builtin_font.h"
#include "sim/display_screen.h"
#include "sim/display_state.h"
#include "sim/logo_memory.h"

namespace vfd::sim {

inline constexpr uint8_t kFirstUserCode = 0x20;
inline constexpr size_t kUserGlyphCount = 224;  // codes 0x20..0xFF
inline constexpr size_t kUserGlyphBytes = 5;

// The user glyphs the display holds: 35 dots of a 5 x 7 glyph in five bytes, row by row, most
// significant bit first; a glyph is drawn only where it is enabled.
struct UserGlyphs {
  std::array<std::array<uint8_t, kUserGlyphBytes>, kUserGlyphCount> glyphs{};
  std::array<bool, kUserGlyphCount> enabled{};
};

struct ScreenContent {
  enum class Kind { kDark, kCharacters, kLogo };

  Kind kind = Kind::kCharacters;
  std::array<uint8_t, kScreenCells> cells = DisplayScreen::BlankCells();
  UserGlyphs userGlyphs;
  LogoMemory logo;

  // The glyph the display draws for a code: its enabled user glyph, else the built-in one,
  // else a box.
  GlyphRows GlyphOf(uint8_t code) const;
};

// What the display shows now. After power-up (and set default, and the boot loader) a
// graphic display with a logo shows the logo; otherwise, with display information on, the
// message on the upper line and the firmware text on the lower; else nothing. The boot loader
// shows nothing.
ScreenContent ContentOf(const DisplayState& state);

// The rows of a user glyph from its five bytes.
GlyphRows UserGlyphRows(const std::array<uint8_t, kUserGlyphBytes>& bytes);

}  // namespace vfd::sim
