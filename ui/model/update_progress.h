// SPDX-License-Identifier: GPL-3.0-or-later
// The progress display of the "Firmware Update" page, without Qt: how wide the bar is drawn
// and what the percentage label says for a fraction of the update.
#pragma once

#include <string>

namespace vfd {

inline constexpr int kUpdateBarWidth = 503;
inline constexpr int kUpdateBarHeight = 31;
inline constexpr unsigned kUpdateBarColour = 0x32FF32;  // red 32, green FF, blue 32

// trunc(width x fraction), kept within 0..width.
int UpdateBarWidth(int width, float fraction);
// trunc(fraction x 100) and "%": 0.5 gives "50%".
std::string UpdatePercentText(float fraction);

}  // namespace vfd
