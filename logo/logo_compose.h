// SPDX-License-Identifier: GPL-3.0-or-later
// Placing a loaded picture, scaled, into the 240 x 64 logo frame.
//
// Scaling is nearest-neighbour: every frame pixel takes the colour of exactly one source
// pixel, so a black source pixel stays exactly black wherever it lands and the exact-black
// rule of the one-bit image sees the picture's own blacks, never blended greys.
#pragma once

#include <vector>

#include "logo/logo_buffer.h"

namespace vfd {

// A loaded picture: width x height pixels, row by row.
struct LogoPicture {
  int width = 0;
  int height = 0;
  std::vector<Argb> pixels;

  bool Empty() const { return width <= 0 || height <= 0; }
};

// Where the picture lands, in frame coordinates; it may reach past any edge of the frame.
struct LogoPlacement {
  int left = 0;
  int top = 0;
  int width = kLogoWidth;
  int height = kLogoHeight;
};

// A white frame: what the page starts from.
LogoCanvas WhiteLogoCanvas();

// Draws the picture scaled to `where` onto the canvas; parts outside the frame are cut off.
// Opaque pixels replace the canvas, transparent ones keep it, the rest blend over it. An
// empty picture or a placement of no area draws nothing.
void ComposeLogo(LogoCanvas& canvas, const LogoPicture& picture, const LogoPlacement& where);

}  // namespace vfd
