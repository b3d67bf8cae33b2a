// SPDX-License-Identifier: GPL-3.0-or-later
// The example logo picture, black on white (only exactly black pixels light a dot): a frame,
// "WELCOME" in the display's own 5x7 characters four times enlarged and "THANK YOU" twice
// enlarged. The file is a plain 24-bit BMP, the format the page's dialog offers.
#include "tools/example_logo.h"

#include <string_view>

#include "logo/logo_buffer.h"
#include "sim/builtin_font.h"

namespace vfd::tools {
namespace {

constexpr int kFrameDots = 2;
constexpr int kGapColumns = 1;  // between two characters, in unscaled dots

void Fill(vfd::LogoCanvas& canvas, int x, int y, int w, int h) {
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) {
      canvas[vfd::CanvasIndex(column, row)] = vfd::kArgbBlack;
    }
  }
}

int TextWidth(std::string_view text, int scale) {
  return (static_cast<int>(text.size()) * (vfd::sim::kGlyphColumns + kGapColumns) - kGapColumns) * scale;
}

// text centred across the picture, its top at row y.
void Write(vfd::LogoCanvas& canvas, std::string_view text, int y, int scale) {
  int x = (vfd::kLogoWidth - TextWidth(text, scale)) / 2;
  for (const char c : text) {
    const auto glyph = vfd::sim::BuiltinGlyph(static_cast<uint8_t>(c));
    for (int row = 0; glyph && row < vfd::sim::kGlyphRows; ++row) {
      for (int column = 0; column < vfd::sim::kGlyphColumns; ++column) {
        // Bit 4 of a row is its leftmost dot.
        if ((*glyph)[row] & (0x10 >> column)) {
          Fill(canvas, x + column * scale, y + row * scale, scale, scale);
        }
      }
    }
    x += (vfd::sim::kGlyphColumns + kGapColumns) * scale;
  }
}

vfd::LogoCanvas ExampleLogo() {
  vfd::LogoCanvas canvas;
  canvas.fill(vfd::kArgbWhite);
  Fill(canvas, 0, 0, vfd::kLogoWidth, kFrameDots);
  Fill(canvas, 0, vfd::kLogoHeight - kFrameDots, vfd::kLogoWidth, kFrameDots);
  Fill(canvas, 0, 0, kFrameDots, vfd::kLogoHeight);
  Fill(canvas, vfd::kLogoWidth - kFrameDots, 0, kFrameDots, vfd::kLogoHeight);
  Write(canvas, "WELCOME", 8, 4);
  Write(canvas, "THANK YOU", 42, 2);
  return canvas;
}

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A BMP of 24-bit pixels, the rows from the bottom up, each a multiple of 4 bytes long
// (240 * 3 = 720 already is): a 14-byte file header, a 40-byte information header, the pixels.
}  // namespace

std::string ExampleLogoBmp() {
  const vfd::LogoCanvas canvas = ExampleLogo();
  constexpr uint32_t kHeaderBytes = 14 + 40;
  constexpr uint32_t kRowBytes = vfd::kLogoWidth * 3;
  static_assert(kRowBytes % 4 == 0);
  constexpr uint32_t kPixelBytes = kRowBytes * vfd::kLogoHeight;
  std::string out = "BM";
  PutLittleEndian(out, kHeaderBytes + kPixelBytes, 4);  // file size
  PutLittleEndian(out, 0, 4);                           // reserved
  PutLittleEndian(out, kHeaderBytes, 4);                // where the pixels start
  PutLittleEndian(out, 40, 4);                          // information header size
  PutLittleEndian(out, vfd::kLogoWidth, 4);
  PutLittleEndian(out, vfd::kLogoHeight, 4);            // positive: bottom-up rows
  PutLittleEndian(out, 1, 2);                           // planes
  PutLittleEndian(out, 24, 2);                          // bits per pixel
  PutLittleEndian(out, 0, 4);                           // no compression
  PutLittleEndian(out, kPixelBytes, 4);
  PutLittleEndian(out, 2835, 4);                        // 72 dots per inch, across
  PutLittleEndian(out, 2835, 4);                        // and down
  PutLittleEndian(out, 0, 4);                           // no palette
  PutLittleEndian(out, 0, 4);
  for (int y = vfd::kLogoHeight - 1; y >= 0; --y) {
    for (int x = 0; x < vfd::kLogoWidth; ++x) {
      PutLittleEndian(out, canvas[vfd::CanvasIndex(x, y)] & 0xFFFFFF, 3);  // blue, green, red
    }
  }
  return out;
}

}  // namespace vfd::tools
