// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated display drawn as a person sees it: lit dots in the tube's blue-green on black,
// the dark dots of the grid faintly visible. Two lines of twenty 5 x 7 characters, or the
// 240 x 64 dots of a graphic display's logo.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

#include "sim/screen_content.h"

namespace vfd::simview {

inline constexpr QRgb kLitDot = qRgb(0x5C, 0xFF, 0xD2);
inline constexpr QRgb kDarkDot = qRgb(0x10, 0x24, 0x20);
inline constexpr QRgb kGlass = qRgb(0x00, 0x00, 0x00);

// The picture of the screen at its natural size (a character display and a graphic one
// differ in shape; the window scales either).
QImage PaintScreen(const sim::ScreenContent& content);

// Where PaintScreen draws the centre of a dot: dot (column, row) of character cell 0..39,
// and dot (x, y) of the logo.
QPoint CharacterDotCentre(int cell, int column, int row);
QPoint LogoDotCentre(int x, int y);

}  // namespace vfd::simview
