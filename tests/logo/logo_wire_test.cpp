// SPDX-License-Identifier: GPL-3.0-or-later
// The logo upload on the wire: the real serial layer against the simulated display on a
// pseudo-terminal; the display's saved logo must be the buffer that was sent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "device/scan.h"
#include "logo/logo_upload.h"
#include "platform/posix_link_port.h"
#include "platform/sleeper.h"
#include "sim/pty_display.h"

namespace vfd {
namespace {

using namespace std::chrono_literals;

TEST(LogoWireTest, EightPagesReachTheDisplayAndItsSavedLogoIsTheBuffer) {
  sim::DisplayState start;
  start.logo.bytes.fill(0x5A);  // an older logo, to be replaced everywhere
  sim::PtyDisplay display(start);
  std::string error;
  ASSERT_TRUE(display.Start(&error)) << error;
  PosixLinkPort port;
  SystemSleeper sleeper;
  DeviceLink link{port, sleeper};
  DeviceConfig config{};
  ASSERT_EQ(Connect(link, display.PortName(), config), SUCCESS);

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

}  // namespace
}  // namespace vfd
