// The display's pauses on the line itself: the real serial layer against the simulated display
// receiving at 9600 with its true character time, which records the quiet time on the line
// before each frame. A pause that starts when write() returns, while the frame is still in the
// driver's hands, shows here as a shorter quiet time by the frame's own wire time (10 ms for a
// font frame, 256 ms for a logo page).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/pauses.h"
#include "device/scan.h"
#include "device/settings_exchange.h"
#include "font/font_transfer.h"
#include "logo/logo_upload.h"
#include "platform/posix_link_port.h"
#include "platform/sleeper.h"
#include "sim/pty_display.h"

namespace vfd {
namespace {

// The display's thread notices a frame when it wakes for it: a late wake-up for one frame
// shortens the quiet time it measures before the next one by as much and lengthens the one
// before it by as much, and on a loaded machine that reaches tens of milliseconds. So the usual
// frame (the median) must have at least the whole pause: a pause that overlaps the frames
// shows there (by 3 ms for a 3-byte query at 9600), while one late wake-up cannot move it.

struct PacedStep {
  const char* name;
  std::function<Outcome(DeviceLink&, DeviceConfig&)> run;
  int pauseMs;  // the least quiet time the step keeps before each of its frames but the first
  size_t frames;
};

const PacedStep kSteps[] = {
    {"settings read", [](DeviceLink& l, DeviceConfig& c) { return ReadSettings(l, c); },
     kPauses.readStepMs, 5},
    {"settings write", [](DeviceLink& l, DeviceConfig& c) { return WriteSettings(l, c); },
     kPauses.writeStepMs, 8},
    // Each character: its frame, the pause, its acknowledgement, the pause after it.
    {"font write",
     [](DeviceLink& l, DeviceConfig&) { return WriteFontToDevice(l, FontTable{}); },
     kPauses.fontFrameMs + kPauses.fontAckMs, 224},
    {"logo", [](DeviceLink& l, DeviceConfig&) { return SendLogoToDevice(l, LogoBuffer{}); },
     kPauses.logoPageMs, static_cast<size_t>(kLogoPages)},
};

TEST(PauseWireTest, EveryPauseIsQuietTimeOnTheLineAt9600) {
  for (const PacedStep& step : kSteps) {
    SCOPED_TRACE(step.name);
    sim::DisplayState state;  // 9600,N,8
    sim::PtyDisplay display(state, {.wirePace = true});
    std::string error;
    ASSERT_TRUE(display.Start(&error)) << error;
    PosixLinkPort port;
    SystemSleeper sleeper;
    DeviceLink link{port, sleeper};
    DeviceConfig config{};
    ASSERT_EQ(Connect(link, display.PortName(), config), SUCCESS);
    ASSERT_EQ(link.settingsText, "9600,N,8,1");

    display.TakeIdleBeforeFrames();
    ASSERT_EQ(step.run(link, config).code, SUCCESS);
    const std::vector<std::chrono::nanoseconds> idle = display.TakeIdleBeforeFrames();
    ASSERT_EQ(idle.size(), step.frames);
    std::vector<std::chrono::nanoseconds> after(idle.begin() + 1, idle.end());
    std::sort(after.begin(), after.end());
    const auto usual = after[after.size() / 2];
    EXPECT_GE(usual, std::chrono::milliseconds(step.pauseMs))
        << "usual quiet time " << usual.count() / 1e6 << " ms, least "
        << after.front().count() / 1e6 << " ms, pause " << step.pauseMs << " ms";
  }
}

}  // namespace
}  // namespace vfd
