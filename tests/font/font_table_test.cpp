// SPDX-License-Identifier: GPL-3.0-or-later
#include "font/font_table.h"

#include <cstddef>

#include <gtest/gtest.h>

namespace vfd {
namespace {

struct PixelCase {
  int k;
  size_t byte;
  uint8_t mask;
};

// Pixel k is bit 7 - k % 8 of byte k / 8, row by row from the top left.
TEST(FontTable, PixelNumbering) {
  const PixelCase cases[] = {
      {0, 0, 0x80},   // top left
      {1, 0, 0x40},
      {4, 0, 0x08},   // top right
      {5, 0, 0x04},   // second row, left
      {7, 0, 0x01},
      {8, 1, 0x80},
      {31, 3, 0x01},
      {32, 4, 0x80},
      {34, 4, 0x20},  // bottom right
  };
  for (const PixelCase& c : cases) {
    FontCell cell;
    SetPixel(cell, c.k, true);
    FontCell expected;
    expected.glyph[c.byte] = c.mask;
    EXPECT_EQ(cell, expected) << "pixel " << c.k;
    EXPECT_TRUE(PixelLit(cell, c.k));
    SetPixel(cell, c.k, false);
    EXPECT_EQ(cell, FontCell{}) << "pixel " << c.k;
  }
  EXPECT_EQ(PixelIndex(6, 4), 34);
  EXPECT_EQ(PixelIndex(1, 0), 5);
}

TEST(FontTable, AllPixelsLitLeaveTheSpareBitsClear) {
  FontCell cell;
  for (int k = 0; k < kGlyphPixels; ++k) SetPixel(cell, k, true);
  const std::array<uint8_t, kGlyphBytes> full{0xFF, 0xFF, 0xFF, 0xFF, 0xE0};
  EXPECT_EQ(cell.glyph, full);
  EXPECT_EQ(kFullGlyph, full);
}

// The cell of code n sits at (n - 0x20) / 16 * 112 + (n - 0x20) % 16 * 7.
TEST(FontTable, CodesAndByteLayout) {
  EXPECT_EQ(FontCode(0, 0), 0x20);
  EXPECT_EQ(FontCode(3, 9), 0x59);
  EXPECT_EQ(FontCode(13, 15), 0xFF);
  FontTable table;
  const auto* base = reinterpret_cast<const uint8_t*>(&table);
  for (const int code : {0x20, 0x41, 0x59, 0x7F, 0xFF}) {
    const int n = code - 0x20;
    const auto* cell = reinterpret_cast<const uint8_t*>(&table.OfCode(static_cast<uint8_t>(code)));
    EXPECT_EQ(cell - base, n / 16 * 112 + n % 16 * 7) << std::hex << code;
    EXPECT_EQ(&table.OfCode(static_cast<uint8_t>(code)), &table.At(n / 16, n % 16));
  }
  const auto* disabled = reinterpret_cast<const uint8_t*>(&table.At(0, 1).disabled);
  EXPECT_EQ(disabled - base, 7 + 6);
}

}  // namespace
}  // namespace vfd
