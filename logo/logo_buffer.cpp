// SPDX-License-Identifier: GPL-3.0-or-later
#include "logo/logo_buffer.h"

#include "platform/debug_trace.h"

namespace vfd {

namespace {

// Alpha is masked off, so a fully transparent black pixel still counts as black.
constexpr Argb kRgbMask = 0x00FFFFFF;

bool IsExactlyBlack(Argb pixel) { return (pixel & kRgbMask) == 0; }

}  // namespace

LogoBuffer PackLogo(const LogoCanvas& canvas) {
  // Read once, so that with the trace off no pixel pays for a trace call.
  const bool trace = TraceEnabled();
  LogoBuffer buffer{};
  for (int x = 0; x < kLogoWidth; ++x) {
    for (int page = 0; page < kLogoPages; ++page) {
      // The buffer starts all zero, so only bits of black pixels get set. Example: pixel (5, 13)
      // is page 1, bit 5, and sets 0x20 in byte 240 + 5 = 245.
      uint8_t& column = buffer[size_t(page) * kLogoPageBytes + size_t(x)];
      for (int bit = 0; bit < kLogoPageRows; ++bit) {
        const int y = page * kLogoPageRows + bit;
        if (!IsExactlyBlack(canvas[CanvasIndex(x, y)])) continue;
        column |= uint8_t(1u << bit);
        if (trace) DebugTrace("Pixels[%d][%d]=Black", x, y);
      }
      if (trace && column != 0) DebugTrace("pVal[%d][%d]=%X", page, x, column);
    }
  }
  return buffer;
}

std::span<const uint8_t, kLogoPageBytes> PageColumns(const LogoBuffer& buffer, int page) {
  // page must be 0..7; the span starts 240 * page bytes in.
  return std::span<const uint8_t, kLogoPageBytes>(buffer.data() + size_t(page) * kLogoPageBytes,
                                                  kLogoPageBytes);
}

}  // namespace vfd
