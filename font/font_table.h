// SPDX-License-Identifier: GPL-3.0-or-later
// The user-defined characters: one 5x7 glyph for each code 0x20..0xFF, laid out as the grid
// shows them, 14 rows of 16 cells. The byte layout is the one the display's frames and the
// .luf files carry, so a cell goes on the wire and into a file as it stands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vfd {

inline constexpr uint8_t kFirstFontCode = 0x20;
inline constexpr int kFontRows = 14;
inline constexpr int kFontColumns = 16;
inline constexpr int kFontCells = kFontRows * kFontColumns;  // 224: codes 0x20..0xFF

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphPixels = kGlyphWidth * kGlyphHeight;  // 35
inline constexpr size_t kGlyphBytes = 5;
// Bit 0 of the last glyph byte belongs to no pixel (pixels 32..34 take bits 7..5).
inline constexpr uint8_t kGlyphSpareBit = 0x01;

struct FontCell {
  // Pixel k (x = k % 5, y = k / 5, row by row from the top left) is bit 7 - k % 8 of byte
  // k / 8: 0x80 of byte 0 is the top-left pixel, 0x20 of byte 4 the bottom-right one.
  std::array<uint8_t, kGlyphBytes> glyph{};
  uint8_t spare = 0;
  // 0: the display shows this glyph; non-zero: the display keeps its built-in glyph.
  uint8_t disabled = 0;

  bool operator==(const FontCell&) const = default;
};
static_assert(sizeof(FontCell) == 7, "a cell is 7 bytes");

// All pixels lit: FF FF FF FF E0.
inline constexpr std::array<uint8_t, kGlyphBytes> kFullGlyph{0xFF, 0xFF, 0xFF, 0xFF, 0xE0};

struct FontTable {
  std::array<FontCell, kFontCells> cells{};

  FontCell& At(int row, int column) { return cells[static_cast<size_t>(row * kFontColumns + column)]; }
  const FontCell& At(int row, int column) const {
    return cells[static_cast<size_t>(row * kFontColumns + column)];
  }
  // code 0x20..0xFF
  FontCell& OfCode(uint8_t code) { return cells[static_cast<size_t>(code - kFirstFontCode)]; }
  const FontCell& OfCode(uint8_t code) const {
    return cells[static_cast<size_t>(code - kFirstFontCode)];
  }

  bool operator==(const FontTable&) const = default;
};
static_assert(sizeof(FontTable) == 1568, "14 rows of 112 bytes");

// The character code of the cell in row 0..13, column 0..15.
constexpr uint8_t FontCode(int row, int column) {
  return static_cast<uint8_t>(kFirstFontCode + row * kFontColumns + column);
}

// Where pixel k (0..34) lives in a glyph.
struct PixelBit {
  size_t byte;
  uint8_t mask;
};
constexpr PixelBit PixelBitOf(int k) {
  return {static_cast<size_t>(k / 8), static_cast<uint8_t>(0x80u >> (k % 8))};
}
constexpr int PixelIndex(int pixelRow, int pixelColumn) {
  return pixelRow * kGlyphWidth + pixelColumn;
}

bool PixelLit(const FontCell& cell, int k);
void SetPixel(FontCell& cell, int k, bool lit);

}  // namespace vfd
