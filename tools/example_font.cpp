// SPDX-License-Identifier: GPL-3.0-or-later
// The example font: currency signs and box-drawing pieces where code page 437 keeps these
// characters (the euro sign where 858 has it, the general currency sign where 850 has it), so
// that a till printing in that code page shows them. Every other character is disabled: the
// display keeps its built-in glyph there.
#include "tools/example_font.h"

#include <array>

namespace vfd::tools {
namespace {

// A glyph as seven rows of five characters, '#' for a lit dot.
using Picture = std::array<const char*, kGlyphHeight>;

struct DrawnSign {
  uint8_t code;
  Picture rows;
};

constexpr DrawnSign kCurrencySigns[] = {
    {0x9B, {"..#..", ".####", "#.#..", "#.#..", "#.#..", ".####", "..#.."}},  // cent
    {0x9C, {"..##.", ".#..#", ".#...", "###..", ".#...", ".#..#", "#.##."}},  // pound
    {0x9D, {"#...#", ".#.#.", "#####", "..#..", "#####", "..#..", "..#.."}},  // yen
    {0xD5, {"..###", ".#...", "####.", ".#...", "####.", ".#...", "..###"}},  // euro
    {0xCF, {".....", "#...#", ".###.", ".#.#.", ".###.", "#...#", "....."}},  // currency
};

// A line-drawing piece: which of the four arms from the cell's middle dot are drawn.
struct BoxPiece {
  uint8_t code;
  bool up, down, left, right;
};

constexpr BoxPiece kBoxPieces[] = {
    {0xB3, true, true, false, false},   // vertical
    {0xC4, false, false, true, true},   // horizontal
    {0xDA, false, true, false, true},   // down and right
    {0xBF, false, true, true, false},   // down and left
    {0xC0, true, false, false, true},   // up and right
    {0xD9, true, false, true, false},   // up and left
    {0xC3, true, true, false, true},    // vertical and right
    {0xB4, true, true, true, false},    // vertical and left
    {0xC2, false, true, true, true},    // down and horizontal
    {0xC1, true, false, true, true},    // up and horizontal
    {0xC5, true, true, true, true},     // vertical and horizontal
};

// Blocks and shades: a dot is lit when lit(row, column) says so.
struct Fill {
  uint8_t code;
  bool (*lit)(int row, int column);
};

constexpr Fill kFills[] = {
    {0xDB, [](int, int) { return true; }},                           // full block
    {0xDC, [](int row, int) { return row >= 4; }},                   // lower half block
    {0xDF, [](int row, int) { return row < 4; }},                    // upper half block
    {0xB0, [](int row, int column) { return (row % 2 == 0) && (column % 2 == 0); }},  // light
    {0xB1, [](int row, int column) { return (row + column) % 2 == 0; }},              // medium
    {0xB2, [](int row, int column) { return !((row % 2 == 1) && (column % 2 == 1)); }},  // dark
};

constexpr int kMiddleRow = kGlyphHeight / 2;
constexpr int kMiddleColumn = kGlyphWidth / 2;

// Enables the character and draws its glyph.
void Draw(vfd::FontTable& table, uint8_t code, auto lit) {
  vfd::FontCell& cell = table.OfCode(code);
  cell.disabled = 0;
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int column = 0; column < kGlyphWidth; ++column) {
      vfd::SetPixel(cell, vfd::PixelIndex(row, column), lit(row, column));
    }
  }
}

}  // namespace

vfd::FontTable ExampleFont() {
  vfd::FontTable table;
  for (vfd::FontCell& cell : table.cells) cell.disabled = 1;
  for (const DrawnSign& sign : kCurrencySigns) {
    Draw(table, sign.code, [&](int row, int column) { return sign.rows[row][column] == '#'; });
  }
  for (const BoxPiece& p : kBoxPieces) {
    Draw(table, p.code, [&](int row, int column) {
      if (column == kMiddleColumn) {
        return row == kMiddleRow || (p.up && row < kMiddleRow) || (p.down && row > kMiddleRow);
      }
      return row == kMiddleRow &&
             ((p.left && column < kMiddleColumn) || (p.right && column > kMiddleColumn));
    });
  }
  for (const Fill& f : kFills) Draw(table, f.code, f.lit);
  return table;
}

}  // namespace vfd::tools
