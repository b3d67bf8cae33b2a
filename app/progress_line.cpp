// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress_line.h"

#include <cstdio>

namespace vfd {

namespace {

constexpr int kTenth = 10;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr char kEraseToLineEnd[] = "\x1b[K";

}  // namespace

// A negative count is clamped to zero. For example, 75 gives "1:15" and 3725 gives "1:02:05";
// minutes are padded to two digits only in the hour form.
std::string ClockText(int seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  if (seconds >= kSecondsPerHour) {
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / kSecondsPerHour,
                  seconds % kSecondsPerHour / kSecondsPerMinute, seconds % kSecondsPerMinute);
  } else {
    std::snprintf(text, sizeof text, "%d:%02d", seconds / kSecondsPerMinute,
                  seconds % kSecondsPerMinute);
  }
  return text;
}

std::string ProgressLine(const ProgressPoint& point, bool terminal) {
  std::string line = point.step;
  if (!point.stage.empty()) line += "  " + point.stage;
  line += "  " + std::to_string(point.percent) + "%  " + ClockText(point.elapsedSeconds) +
          " elapsed";
  if (point.secondsLeft) line += "  " + ClockText(*point.secondsLeft) + " left";
  // In a terminal, "\r" returns to column 0 and the erase sequence wipes what a longer previous
  // line left behind.
  return terminal ? "\r" + line + kEraseToLineEnd : line + "\n";
}

// Integer division compares tenths. For example, with lastPrinted 38, a percent of 41 is due (4 >
// 3) but 45 is not; 100 after 90 is due.
bool PlainLineDue(std::optional<int> lastPrinted, int percent) {
  if (!lastPrinted) return true;
  return percent / kTenth > *lastPrinted / kTenth;
}

}  // namespace vfd
