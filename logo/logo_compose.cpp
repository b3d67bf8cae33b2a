// SPDX-License-Identifier: GPL-3.0-or-later
#include "logo/logo_compose.h"

#include <algorithm>

namespace vfd {

namespace {

constexpr unsigned kOpaque = 0xFF;

unsigned Alpha(Argb p) { return p >> 24; }
unsigned Channel(Argb p, int shift) { return (p >> shift) & 0xFF; }

// `top` over `below` with top's alpha; the result is opaque.
Argb Blend(Argb top, Argb below) {
  const unsigned a = Alpha(top);
  if (a == kOpaque) return top;
  // Full transparency keeps the canvas colour but forces its alpha to opaque.
  if (a == 0) return below | (Argb{kOpaque} << 24);
  Argb out = Argb{kOpaque} << 24;
  for (int shift : {16, 8, 0}) {
    // Example: alpha 0x80 (128), top red 0, below red 255: (0 * 128 + 255 * 127) / 255 = 127.
    const unsigned mixed = (Channel(top, shift) * a + Channel(below, shift) * (kOpaque - a)) / kOpaque;
    out |= Argb(mixed) << shift;
  }
  return out;
}

}  // namespace

LogoCanvas WhiteLogoCanvas() {
  LogoCanvas canvas;
  canvas.fill(kArgbWhite);
  return canvas;
}

void ComposeLogo(LogoCanvas& canvas, const LogoPicture& picture, const LogoPlacement& where) {
  // Returning here also keeps the divisions by where.width and where.height below from ever seeing
  // zero.
  if (picture.Empty() || where.width <= 0 || where.height <= 0) return;
  // A pixel list shorter than width x height would be read past its end, so such a picture draws
  // nothing.
  if (picture.pixels.size() < size_t(picture.width) * size_t(picture.height)) return;
  const int x0 = std::max(where.left, 0);
  const int y0 = std::max(where.top, 0);
  // The sums are taken in long long so that left + width cannot overflow int.
  const int x1 = std::min<long long>(kLogoWidth, (long long)where.left + where.width);
  const int y1 = std::min<long long>(kLogoHeight, (long long)where.top + where.height);
  for (int y = y0; y < y1; ++y) {
    // Source row and column of a frame pixel: its offset in the placement, scaled down.
    const long long sy = (long long)(y - where.top) * picture.height / where.height;
    for (int x = x0; x < x1; ++x) {
      // x is never left of where.left, so the offset is 0..width-1 of the placement and sx stays
      // in 0..picture.width-1. Example: picture width 120 placed 480 wide, offset 10 gives 10 *
      // 120 / 480 = 2.
      const long long sx = (long long)(x - where.left) * picture.width / where.width;
      Argb& dot = canvas[CanvasIndex(x, y)];
      dot = Blend(picture.pixels[size_t(sy) * size_t(picture.width) + size_t(sx)], dot);
    }
  }
}

}  // namespace vfd
