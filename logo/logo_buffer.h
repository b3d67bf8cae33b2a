// SPDX-License-Identifier: GPL-3.0-or-later
// The display's 240 x 64 one-bit logo and the composed picture it is taken from.
//
// LogoBuffer holds 8 pages of 240 columns: the byte of column x (0..239) and page p (0..7)
// is at 240 * p + x, and its bit b (0 = least significant) is the pixel at (x, 8 * p + b).
// A set bit is a lit dot: a pixel of the composed picture that is exactly black.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vfd {

inline constexpr int kLogoWidth = 240;
inline constexpr int kLogoHeight = 64;
inline constexpr int kLogoPageRows = 8;  // rows of one page, one per bit of a column byte
inline constexpr int kLogoPages = kLogoHeight / kLogoPageRows;
inline constexpr size_t kLogoPageBytes = kLogoWidth;
inline constexpr size_t kLogoBufferBytes = kLogoPageBytes * kLogoPages;  // 1920
inline constexpr size_t kLogoPixels = size_t{kLogoWidth} * kLogoHeight;

using LogoBuffer = std::array<uint8_t, kLogoBufferBytes>;

// A pixel as 0xAARRGGBB (the alpha byte is ignored where a picture is opaque).
using Argb = uint32_t;
inline constexpr Argb kArgbWhite = 0xFFFFFFFF;
inline constexpr Argb kArgbBlack = 0xFF000000;

// The composed 240 x 64 picture, row by row, 240 pixels a row.
using LogoCanvas = std::array<Argb, kLogoPixels>;

// Index of the pixel (x, y) in a LogoCanvas.
constexpr size_t CanvasIndex(int x, int y) { return size_t(y) * kLogoWidth + size_t(x); }

// The one-bit image of a composed picture: a bit is set only where the pixel's colour is
// exactly black (red, green and blue 0); any other colour, however dark, stays clear.
// With the trace on, every black pixel and every non-zero byte is traced
// ("Pixels[x][y]=Black", "pVal[p][x]=byte"); with it off nothing is formatted.
LogoBuffer PackLogo(const LogoCanvas& canvas);

// One page of the buffer (240 bytes, column 0 first).
std::span<const uint8_t, kLogoPageBytes> PageColumns(const LogoBuffer& buffer, int page);

}  // namespace vfd
