// SPDX-License-Identifier: GPL-3.0-or-later
// The progress of a long step on standard error, as a pure function of where the step is: in
// a terminal one line rewritten in place, elsewhere (a pipe, a log file) a plain line each
// time another tenth of the stage is done.
#pragma once

#include <optional>
#include <string>

namespace vfd {

struct ProgressPoint {
  std::string step;   // the switch: "/f:store.luf"
  std::string stage;  // what the core says it does: "Writing...", "Programming"
  int percent = 0;    // of the stage, 0..100
  int elapsedSeconds = 0;                 // since the step began
  std::optional<int> secondsLeft;         // of the stage; none before anything was done
};

// Terminal: "\r" + the line + erase-to-end-of-line, no line feed (the next one overwrites
// it). Plain: the line and a line feed.
//   /f:store.luf  Writing...  42%  0:12 elapsed  0:17 left
std::string ProgressLine(const ProgressPoint& point, bool terminal);

// A plain line is due when the stage reached another tenth since the last one printed
// (lastPrinted: the percent of that line; none when the stage has printed none).
bool PlainLineDue(std::optional<int> lastPrinted, int percent);

// "m:ss", or "h:mm:ss" from an hour on.
std::string ClockText(int seconds);

}  // namespace vfd
