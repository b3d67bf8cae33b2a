// SPDX-License-Identifier: GPL-3.0-or-later
#include "simview/screen_image.h"

#include <QPainter>

namespace vfd::simview {

namespace {

using sim::kGlyphColumns;
using sim::kGlyphRows;
using sim::kScreenColumns;
using sim::kScreenLines;

// Character display: a dot is 5 px square on a 6 px pitch; one dark column between
// characters, three dark rows between the lines, a border of three dots.
constexpr int kCharDotPitch = 6;
constexpr int kCharDotSize = 5;
constexpr int kCellPitchDots = kGlyphColumns + 1;
constexpr int kLinePitchDots = kGlyphRows + 3;
constexpr int kCharBorderDots = 3;
// Border dots on both sides, plus a pitch for each cell, minus the gap column after the last cell.
// If kScreenColumns is 20 and kGlyphColumns is 5, this gives (6 + 120 - 1) * 6 = 750 px.
constexpr int kCharWidthPx =
    (2 * kCharBorderDots + kScreenColumns * kCellPitchDots - 1) * kCharDotPitch;
// The - 3 drops the three gap rows after the last line, as the - 1 does for the width.
constexpr int kCharHeightPx =
    (2 * kCharBorderDots + kScreenLines * kLinePitchDots - 3) * kCharDotPitch;

// Graphic display: a dot is 2 px square on a 3 px pitch, with a border of eight dots.
constexpr int kLogoDotPitch = 3;
constexpr int kLogoDotSize = 2;
constexpr int kLogoBorderDots = 8;
constexpr int kLogoWidthPx = (2 * kLogoBorderDots + sim::kLogoColumns) * kLogoDotPitch;
constexpr int kLogoHeightPx = (2 * kLogoBorderDots + sim::kLogoRows) * kLogoDotPitch;

QPoint CharacterDotOrigin(int cell, int column, int row) {
  const int line = cell / kScreenColumns;
  const int position = cell % kScreenColumns;
  const int x = kCharBorderDots + position * kCellPitchDots + column;
  const int y = kCharBorderDots + line * kLinePitchDots + row;
  // Dot coordinates become pixels here. A dot fills kCharDotSize of its kCharDotPitch, which
  // leaves a one-pixel glass gap between neighbouring dots.
  return {x * kCharDotPitch, y * kCharDotPitch};
}

QPoint LogoDotOrigin(int x, int y) {
  return {(kLogoBorderDots + x) * kLogoDotPitch, (kLogoBorderDots + y) * kLogoDotPitch};
}

void PaintCharacters(QPainter& painter, const sim::ScreenContent& content, bool dark) {
  for (int cell = 0; cell < int(sim::kScreenCells); ++cell) {
    const sim::GlyphRows glyph = content.GlyphOf(content.cells[size_t(cell)]);
    for (int row = 0; row < kGlyphRows; ++row) {
      for (int column = 0; column < kGlyphColumns; ++column) {
        // The leftmost column reads the row's highest glyph bit (bit kGlyphColumns - 1). When dark
        // is set, every dot is drawn unlit while the grid stays visible.
        const bool lit = !dark && (glyph[size_t(row)] >> (kGlyphColumns - 1 - column)) & 1;
        const QPoint at = CharacterDotOrigin(cell, column, row);
        // Unlit dots are drawn too, in kDarkDot, so the grid shows faintly on the glass.
        painter.fillRect(at.x(), at.y(), kCharDotSize, kCharDotSize, QColor(lit ? kLitDot : kDarkDot));
      }
    }
  }
}

void PaintLogo(QPainter& painter, const sim::LogoMemory& logo) {
  for (int y = 0; y < sim::kLogoRows; ++y) {
    for (int x = 0; x < sim::kLogoColumns; ++x) {
      const QPoint at = LogoDotOrigin(x, y);
      painter.fillRect(at.x(), at.y(), kLogoDotSize, kLogoDotSize,
                       QColor(logo.Dot(x, y) ? kLitDot : kDarkDot));
    }
  }
}

}  // namespace

QImage PaintScreen(const sim::ScreenContent& content) {
  using Kind = sim::ScreenContent::Kind;
  const bool logo = content.kind == Kind::kLogo;
  QImage image(logo ? kLogoWidthPx : kCharWidthPx, logo ? kLogoHeightPx : kCharHeightPx,
               QImage::Format_RGB32);
  // The fill comes first: every pixel that no dot covers (borders and gaps) stays kGlass.
  image.fill(kGlass);
  QPainter painter(&image);
  if (logo) {
    PaintLogo(painter, content.logo);
  } else {
    // Any kind other than kLogo draws characters; kDark draws them all unlit.
    PaintCharacters(painter, content, content.kind == Kind::kDark);
  }
  return image;
}

QPoint CharacterDotCentre(int cell, int column, int row) {
  // Integer halves: a 5 px dot's centre is 2 px right of and below its origin, and a 2 px logo
  // dot's is 1 px.
  return CharacterDotOrigin(cell, column, row) + QPoint(kCharDotSize / 2, kCharDotSize / 2);
}

QPoint LogoDotCentre(int x, int y) {
  return LogoDotOrigin(x, y) + QPoint(kLogoDotSize / 2, kLogoDotSize / 2);
}

}  // namespace vfd::simview
