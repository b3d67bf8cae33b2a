// SPDX-License-Identifier: GPL-3.0-or-later
// The display's own character generator: the 5 x 7 glyphs it draws where no user glyph is
// enabled. Printable ASCII (0x20..0x7E) is built in; other codes draw as a box.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace vfd::sim {

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 7;

// Seven rows, top first; in each row bit 4 is the leftmost dot, bit 0 the rightmost.
using GlyphRows = std::array<uint8_t, kGlyphRows>;

// The built-in glyph of a code, or nothing when the display has none for it.
std::optional<GlyphRows> BuiltinGlyph(uint8_t code);

// What a code without a glyph draws: the outline of the 5 x 7 cell.
GlyphRows BoxGlyph();

}  // namespace vfd::sim
