// SPDX-License-Identifier: GPL-3.0-or-later
// The logo upload on the wire: the real serial layer against the simulated display on a
// pseudo-terminal; the display's saved logo must be the buffer that was sent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "device/scan.h"
#include "device/stop_request.h"
#include "logo/logo_upload.h"
#include "platform/posix_link_port.h"
#include "platform/sleeper.h"
#include "sim/pty_display.h"

namespace vfd {
namespace {

using namespace std::chrono_literals;

// A simulated display that holds an older logo (0x5A everywhere), connected.
class LogoWireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::DisplayState start;
    start.logo.bytes.fill(0x5A);
    display_ = std::make_unique<sim::PtyDisplay>(start);
    ASSERT_TRUE(display_->Start(&error)) << error;
    DeviceConfig config{};
    ASSERT_EQ(Connect(link, display_->PortName(), config), SUCCESS);
  }

  std::string error;
  PosixLinkPort port;
  SystemSleeper sleeper;
  DeviceLink link{port, sleeper};
  std::unique_ptr<sim::PtyDisplay> display_;
};

TEST_F(LogoWireTest, EightPagesReachTheDisplayAndItsSavedLogoIsTheBuffer) {
  sim::PtyDisplay& display = *display_;

  LogoBuffer buffer{};
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = uint8_t(i % 251);
  buffer[0] = 0x01;
  buffer[kLogoBufferBytes - 1] = 0x80;
  EXPECT_EQ(SendLogoToDevice(link, buffer).code, SUCCESS);
  for (int page = 0; page < kLogoPages; ++page) {
    ASSERT_TRUE(display.WaitForEffect(sim::Effect::kLogoPageStored, 2000ms)) << "page " << page;
  }
  link.Close();
  display.Stop();

  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("logo_wire_" + std::to_string(::getpid()) + ".json");
  ASSERT_TRUE(sim::SaveStateFile(file.string(), display.Snapshot(), error)) << error;
  sim::DisplayState saved;
  ASSERT_TRUE(sim::LoadStateFile(file.string(), saved, error)) << error;
  std::filesystem::remove(file);
  EXPECT_EQ(saved.logo.bytes, buffer);
}

// Asks to stop when the transfer reports the percentage of page `after`, as a signal would.
class StopAfterPage final : public ProgressSink {
 public:
  StopAfterPage(StopRequest& stop, int after) : stop_(stop), after_(after) {}
  void ShowProgress(int percent, const std::string&) override {
    percents.push_back(percent);
    if (percent == 100 * after_ / kLogoPages) stop_.Request();
  }
  std::vector<int> percents;

 private:
  StopRequest& stop_;
  int after_;
};

// A stop request ends the upload after the page on the wire: the display holds the new pages
// before it and its older logo after it; every page sent reported its percentage.
TEST_F(LogoWireTest, AStopRequestEndsTheUploadAfterThePageOnTheWire) {
  sim::PtyDisplay& display = *display_;
  StopRequest stop;
  StopAfterPage progress(stop, 3);
  link.stop = &stop;
  link.progress = &progress;

  LogoBuffer buffer{};
  buffer.fill(0xC3);
  const Outcome result = SendLogoToDevice(link, buffer);
  EXPECT_EQ(result.code, DATA_NOT_WRITE);
  EXPECT_NE(result.detail.find("after page 3 of 8"), std::string::npos) << result.detail;
  EXPECT_EQ(progress.percents, (std::vector<int>{12, 25, 37}));
  for (int page = 0; page < 3; ++page) {
    ASSERT_TRUE(display.WaitForEffect(sim::Effect::kLogoPageStored, 2000ms)) << "page " << page;
  }
  link.Close();
  display.Stop();

  const auto& saved = display.Snapshot().logo.bytes;
  const auto sent = saved.begin() + 3 * kLogoPageBytes;
  EXPECT_TRUE(std::all_of(saved.begin(), sent, [](uint8_t b) { return b == 0xC3; }));
  EXPECT_TRUE(std::all_of(sent, saved.end(), [](uint8_t b) { return b == 0x5A; }));
}

}  // namespace
}  // namespace vfd
