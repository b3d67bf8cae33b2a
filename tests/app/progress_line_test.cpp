// SPDX-License-Identifier: GPL-3.0-or-later
// The progress line of a long step and the message of a stop request, as pure functions.
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

#include "app/progress_line.h"
#include "app/stop_message.h"

namespace vfd {
namespace {

// The terminal form starts with a carriage return and ends with ESC [K, clearing the rest of the
// line without a newline; the plain form ends each line with a newline. Fields are separated by
// two spaces.
TEST(ProgressLine, TerminalRewritesOneLinePlainEndsEachLine) {
  const struct {
    // Holds the switch, the stage text, the percent, the seconds elapsed and the optional seconds
    // left. With no estimate the "left" field is dropped, and an empty stage text drops its field;
    // 3725 seconds reads 1:02:05.
    ProgressPoint point;
    bool terminal;
    std::string line;
  } cases[] = {
      {{"/f:shop.luf", "Writing...", 42, 12, 17}, true,
       "\r/f:shop.luf  Writing...  42%  0:12 elapsed  0:17 left\x1b[K"},
      {{"/f:shop.luf", "Writing...", 42, 12, 17}, false,
       "/f:shop.luf  Writing...  42%  0:12 elapsed  0:17 left\n"},
      // Nothing done yet: no estimate.
      {{"/u:new.ebin", "Program Flash", 0, 3, std::nullopt}, false,
       "/u:new.ebin  Program Flash  0%  0:03 elapsed\n"},
      // A stage without a text; an hour and more.
      {{"/a", "", 100, 3725, 0}, true, "\r/a  100%  1:02:05 elapsed  0:00 left\x1b[K"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProgressLine(c.point, c.terminal), c.line) << c.line;
  }
}

// Due for the stage's first line, or when the percent has reached a higher tenth (percent / 10)
// than the last printed one. So 17 to 35 prints one line although it crosses two tenths, and 100
// after 100 prints none.
TEST(ProgressLine, PlainLineEveryTenth) {
  const struct {
    std::optional<int> lastPrinted;
    int percent;
    bool due;
  } cases[] = {
      {std::nullopt, 0, true},  // the stage's first line
      {std::nullopt, 37, true},
      {3, 9, false},            // still the first tenth
      {3, 10, true},
      {10, 19, false},
      {10, 20, true},
      {17, 35, true},           // a jump over a tenth prints once
      {90, 99, false},
      {90, 100, true},
      {100, 100, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlainLineDue(c.lastPrinted, c.percent), c.due)
        << c.lastPrinted.value_or(-1) << " -> " << c.percent;
  }
}

// Below an hour the form is m:ss, from 3600 seconds it is h:mm:ss, and negative seconds show as
// 0:00.
TEST(ProgressLine, ClockText) {
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{0, "0:00"}, {59, "0:59"}, {60, "1:00"}, {3599, "59:59"}, {3600, "1:00:00"},
               {-4, "0:00"}};
  for (const auto& c : cases) EXPECT_EQ(ClockText(c.seconds), c.text) << c.seconds;
}

// The arguments are the signal, how many signals have come so far, the current step and the
// optional seconds left. With no step, no further switch is carried out. /f and /l stop after the
// frame on the wire, ignoring the seconds left, and /c finishes first. A first signal during /u
// lets the update finish, naming about m:ss left when known, and a second stops it after the
// current block.
TEST(StopMessage, SaysWhatHappensNext) {
  const struct {
    int signal;
    int count;
    std::string step;
    std::optional<int> left;
    std::string message;
  } cases[] = {
      {SIGINT, 1, "", std::nullopt, "vfdconfig: SIGINT: stopping; no further switch is carried out.\n"},
      {SIGTERM, 1, "/f:shop.luf", 20,
       "vfdconfig: SIGTERM: stopping /f:shop.luf after the frame on the wire.\n"},
      {SIGHUP, 1, "/l:logo.png", std::nullopt,
       "vfdconfig: SIGHUP: stopping /l:logo.png after the frame on the wire.\n"},
      {SIGINT, 1, "/c:store.cfg", 1, "vfdconfig: SIGINT: stopping when /c:store.cfg has ended.\n"},
      {SIGINT, 1, "/u:new.ebin", 42,
       "vfdconfig: SIGINT: the firmware update goes on to its end (about 0:42 left), then the "
       "run stops; a second signal stops it after the current block and leaves the display in "
       "its boot loader.\n"},
      {SIGINT, 1, "/u:new.ebin", std::nullopt,
       "vfdconfig: SIGINT: the firmware update goes on to its end, then the run stops; a second "
       "signal stops it after the current block and leaves the display in its boot loader.\n"},
      {SIGTERM, 2, "/u:new.ebin", 42,
       "vfdconfig: SIGTERM: stopping the firmware update after the current block; the display "
       "stays in its boot loader.\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StopMessage(c.signal, c.count, c.step, c.left), c.message) << c.step;
  }
}

}  // namespace
}  // namespace vfd
