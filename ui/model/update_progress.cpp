// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/model/update_progress.h"

#include <algorithm>

namespace vfd {

int UpdateBarWidth(int width, float fraction) {
  const float clamped = std::clamp(fraction, 0.0f, 1.0f);
  return static_cast<int>(static_cast<double>(width) * clamped);
}

// Truncation means 0.999 shows "99%", so only a full fraction reads "100%".
std::string UpdatePercentText(float fraction) {
  const float clamped = std::clamp(fraction, 0.0f, 1.0f);
  return std::to_string(static_cast<int>(static_cast<double>(clamped) * 100)) + "%";
}

}  // namespace vfd
