// SPDX-License-Identifier: GPL-3.0-or-later
#include "font/font_table.h"

namespace vfd {

// PixelBitOf gives byte k / 8 and mask 0x80 >> k % 8: k = 33 reads byte 4, mask 0x40.
bool PixelLit(const FontCell& cell, int k) {
  const PixelBit bit = PixelBitOf(k);
  return (cell.glyph[bit.byte] & bit.mask) != 0;
}

// Only pixel k's bit changes; the byte's other bits, the spare bit among them, keep their values.
void SetPixel(FontCell& cell, int k, bool lit) {
  const PixelBit bit = PixelBitOf(k);
  if (lit)
    cell.glyph[bit.byte] |= bit.mask;
  else
    cell.glyph[bit.byte] &= static_cast<uint8_t>(~bit.mask);
}

}  // namespace vfd
