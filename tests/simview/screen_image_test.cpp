// SPDX-License-Identifier: GPL-3.0-or-later
// The display drawn as pixels: user glyphs where enabled, the built-in glyph or a box
// elsewhere, the logo's corner dots, and a dark screen in the boot loader.
#include "simview/screen_image.h"

#include <gtest/gtest.h>

namespace vfd::simview {
namespace {

using sim::ScreenContent;

size_t UserIndex(char code) { return size_t(uint8_t(code) - sim::kFirstUserCode); }

bool CharacterDotLit(const QImage& image, int cell, int column, int row) {
  const QRgb pixel = image.pixel(CharacterDotCentre(cell, column, row));
  EXPECT_TRUE(pixel == kLitDot || pixel == kDarkDot) << "cell " << cell << " " << std::hex << pixel;
  return pixel == kLitDot;
}

bool LogoDotLit(const QImage& image, int x, int y) {
  const QRgb pixel = image.pixel(LogoDotCentre(x, y));
  EXPECT_TRUE(pixel == kLitDot || pixel == kDarkDot) << x << "," << y;
  return pixel == kLitDot;
}

// A screen with a user glyph for 'A' (top-left and bottom-right dots only, enabled), a user
// glyph for 'B' with every dot lit but disabled, and code 0x90, which has no built-in glyph.
class ScreenImageTest : public ::testing::Test {
 protected:
  ScreenImageTest() {
    content.cells[0] = 'A';
    content.cells[1] = 'B';
    content.cells[2] = 0x90;
    content.cells[39] = 'A';
    // 35 dots row by row, most significant bit first: dot 0 is bit 7 of byte 0, dot 34 is
    // bit 5 of byte 4.
    content.userGlyphs.glyphs[UserIndex('A')] = {0x80, 0x00, 0x00, 0x00, 0x20};
    content.userGlyphs.enabled[UserIndex('A')] = true;
    content.userGlyphs.glyphs[UserIndex('B')] = {0xFF, 0xFF, 0xFF, 0xFF, 0xE0};
  }
  ScreenContent content;
};

TEST_F(ScreenImageTest, EnabledUserGlyphIsDrawnInsteadOfTheBuiltInOne) {
  const QImage image = PaintScreen(content);
  for (int cell : {0, 39}) {
    EXPECT_TRUE(CharacterDotLit(image, cell, 0, 0));
    EXPECT_TRUE(CharacterDotLit(image, cell, 4, 6));
    EXPECT_FALSE(CharacterDotLit(image, cell, 2, 0));  // the built-in A's top bar
    EXPECT_FALSE(CharacterDotLit(image, cell, 0, 3));  // the built-in A's left side
  }
}

TEST_F(ScreenImageTest, DisabledCodeFallsBackToTheBuiltInGlyph) {
  const QImage image = PaintScreen(content);
  // The built-in B: "####." on top, "#...#" below it.
  EXPECT_TRUE(CharacterDotLit(image, 1, 0, 0));
  EXPECT_TRUE(CharacterDotLit(image, 1, 3, 0));
  EXPECT_FALSE(CharacterDotLit(image, 1, 4, 0));
  EXPECT_FALSE(CharacterDotLit(image, 1, 2, 1));
}

TEST_F(ScreenImageTest, CodeWithoutAGlyphDrawsABox) {
  const QImage image = PaintScreen(content);
  for (int column = 0; column < 5; ++column) {
    EXPECT_TRUE(CharacterDotLit(image, 2, column, 0)) << column;
    EXPECT_TRUE(CharacterDotLit(image, 2, column, 6)) << column;
  }
  EXPECT_TRUE(CharacterDotLit(image, 2, 0, 3));
  EXPECT_FALSE(CharacterDotLit(image, 2, 2, 3));
  // A blank cell lights nothing.
  for (int row = 0; row < 7; ++row) EXPECT_FALSE(CharacterDotLit(image, 3, 2, row));
}

TEST_F(ScreenImageTest, DarkScreenLightsNothing) {
  content.kind = ScreenContent::Kind::kDark;
  const QImage image = PaintScreen(content);
  EXPECT_FALSE(CharacterDotLit(image, 0, 0, 0));
  EXPECT_FALSE(CharacterDotLit(image, 1, 0, 0));
}

TEST(ScreenImageLogoTest, CornerDotsOfTheLogo) {
  ScreenContent content;
  content.kind = ScreenContent::Kind::kLogo;
  content.logo.bytes[0] = 0x01;                          // (0, 0)
  content.logo.bytes[sim::kLogoMemoryBytes - 1] = 0x80;  // (239, 63)
  content.logo.bytes[239] = 0x01;                        // (239, 0)
  content.logo.bytes[7 * 240] = 0x80;                    // (0, 63)
  const QImage image = PaintScreen(content);
  EXPECT_TRUE(LogoDotLit(image, 0, 0));
  EXPECT_TRUE(LogoDotLit(image, 239, 63));
  EXPECT_TRUE(LogoDotLit(image, 239, 0));
  EXPECT_TRUE(LogoDotLit(image, 0, 63));
  EXPECT_FALSE(LogoDotLit(image, 1, 0));
  EXPECT_FALSE(LogoDotLit(image, 0, 1));
  EXPECT_FALSE(LogoDotLit(image, 238, 63));
  EXPECT_FALSE(LogoDotLit(image, 239, 62));
  // Nothing is drawn outside the 240 x 64 dots.
  EXPECT_EQ(image.pixel(LogoDotCentre(0, 0) - QPoint(3, 3)), kGlass);
}

}  // namespace
}  // namespace vfd::simview
