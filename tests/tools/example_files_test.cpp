// SPDX-License-Identifier: GPL-3.0-or-later
// The example files the package carries, as the build made them: the font file loads with
// the program's own font-file code and holds each sign at the code a till printing in its code
// page sends; the logo picture loads as the window loads pictures and lights a dot only where
// it is drawn.
#include <QColor>
#include <QImage>
#include <QString>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "font/font_file.h"
#include "logo/logo_buffer.h"
#include "platform/code_page.h"

namespace vfd {
namespace {

struct SignPlace {
  const char* utf8;
  int codePage;  // where a till prints it
};

// The currency signs and box-drawing pieces, each in the code page that has it.
constexpr SignPlace kSigns[] = {
    {"¢", 437}, {"£", 437}, {"¥", 437}, {"€", 858}, {"¤", 850},
    {"│", 437}, {"─", 437}, {"┌", 437}, {"┐", 437}, {"└", 437}, {"┘", 437},
    {"├", 437}, {"┤", 437}, {"┬", 437}, {"┴", 437}, {"┼", 437},
    {"█", 437}, {"▄", 437}, {"▀", 437}, {"░", 437}, {"▒", 437}, {"▓", 437},
};

uint8_t CodeOf(const SignPlace& sign) {
  const std::string bytes = EncodeToCodePage(sign.codePage, sign.utf8);
  EXPECT_EQ(bytes.size(), 1u) << sign.utf8;
  return bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
}

int LitDots(const FontCell& cell) {
  int lit = 0;
  for (int k = 0; k < kGlyphPixels; ++k) lit += PixelLit(cell, k);
  return lit;
}

class ExampleFont : public ::testing::Test {
 protected:
  void SetUp() override {
    const Outcome loaded = LoadFontFile(EXAMPLE_FONT_PATH, font_);
    ASSERT_TRUE(loaded.Ok()) << loaded;
  }
  FontTable font_;
};

TEST_F(ExampleFont, EnablesExactlyTheSignsAtTheirCodes) {
  std::set<uint8_t> codes;
  for (const SignPlace& sign : kSigns) {
    const uint8_t code = CodeOf(sign);
    codes.insert(code);
    if (code < kFirstFontCode) continue;
    EXPECT_EQ(font_.OfCode(code).disabled, 0) << sign.utf8;
    EXPECT_GT(LitDots(font_.OfCode(code)), 0) << sign.utf8;
  }
  EXPECT_EQ(codes.size(), std::size(kSigns)) << "two signs share a code";
  // Everywhere else the display keeps its built-in glyph.
  for (int code = kFirstFontCode; code <= 0xFF; ++code) {
    if (codes.contains(static_cast<uint8_t>(code))) continue;
    EXPECT_NE(font_.OfCode(static_cast<uint8_t>(code)).disabled, 0) << std::hex << code;
  }
}

TEST_F(ExampleFont, BoxPiecesJoinTheirNeighbours) {
  auto cell = [&](const char* utf8) { return font_.OfCode(CodeOf({utf8, 437})); };
  auto lit = [&](const char* utf8, int row, int column) {
    return PixelLit(cell(utf8), PixelIndex(row, column));
  };
  // Stacked vertical pieces meet: the middle column reaches the top and bottom rows; side by
  // side, horizontal pieces meet in the middle row.
  EXPECT_TRUE(lit("│", 0, 2) && lit("│", kGlyphHeight - 1, 2));
  EXPECT_TRUE(lit("─", 3, 0) && lit("─", 3, kGlyphWidth - 1));
  EXPECT_TRUE(lit("┌", 3, kGlyphWidth - 1) && lit("┌", kGlyphHeight - 1, 2) && !lit("┌", 0, 2));
  EXPECT_TRUE(lit("┘", 3, 0) && lit("┘", 0, 2) && !lit("┘", kGlyphHeight - 1, 2));
  // The cross is the vertical and the horizontal piece together.
  FontCell both = cell("│");
  for (size_t i = 0; i < kGlyphBytes; ++i) both.glyph[i] |= cell("─").glyph[i];
  EXPECT_EQ(cell("┼").glyph, both.glyph);
  EXPECT_EQ(cell("█").glyph, kFullGlyph);
}

TEST(ExampleLogo, IsA240By64PictureWhoseBlackIsItsDrawing) {
  const QImage image(QStringLiteral(EXAMPLE_LOGO_PATH));
  ASSERT_FALSE(image.isNull());
  ASSERT_EQ(image.width(), kLogoWidth);
  ASSERT_EQ(image.height(), kLogoHeight);
  LogoCanvas canvas;
  int black = 0;
  for (int y = 0; y < kLogoHeight; ++y) {
    for (int x = 0; x < kLogoWidth; ++x) {
      const QRgb rgb = image.pixel(x, y);
      // Only black and white: no dot depends on how a grey is judged.
      ASSERT_TRUE(rgb == qRgb(0, 0, 0) || rgb == qRgb(255, 255, 255)) << x << "," << y;
      canvas[CanvasIndex(x, y)] = rgb;
      black += rgb == qRgb(0, 0, 0);
    }
  }
  const LogoBuffer pages = PackLogo(canvas);
  int lit = 0;
  for (const uint8_t byte : pages) lit += __builtin_popcount(byte);
  EXPECT_EQ(lit, black);
  // The frame: the corners are lit, the middle of the left edge too; inside the frame, the
  // space between the two lines of text is dark.
  EXPECT_EQ(pages[0] & 0x01, 0x01);
  EXPECT_EQ(pages[7 * kLogoPageBytes + kLogoWidth - 1] & 0x80, 0x80);
  EXPECT_TRUE(image.pixel(0, 32) == qRgb(0, 0, 0));
  EXPECT_TRUE(image.pixel(kLogoWidth / 2, 38) == qRgb(255, 255, 255));
  EXPECT_GT(black, 2 * (kLogoWidth + kLogoHeight) * 2) << "more than the frame is drawn";
}

}  // namespace
}  // namespace vfd
