// SPDX-License-Identifier: GPL-3.0-or-later
// The auto-scan on the wire: every port probed at once through the real serial layer, with
// simulated displays and silent pseudo-terminals on the list. What reached a silent port's
// far end shows how far its probe went.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/scan.h"
#include "device/settings_text.h"
#include "platform/sleeper.h"
#include "sim/boot_loader.h"
#include "sim/pty_display.h"
#include "tests/platform/pty_pair.h"
#include "tests/support/listed_posix_port.h"

namespace vfd {
namespace {

// A whole probe of a port without a display: the boot-loader sync (8 bytes), then the
// identity query (5 bytes) at each of the 24 line settings.
constexpr size_t kWholeProbeBytes = 8 + kProbeSettingsCount * 5;

class ScanWireTest : public ::testing::Test {
 protected:
  // A display on its own pty, started; its port name.
  std::string StartDisplay(sim::DisplayState state) {
    displays.push_back(std::make_unique<sim::PtyDisplay>(std::move(state)));
    std::string error;
    EXPECT_TRUE(displays.back()->Start(&error)) << error;
    return displays.back()->PortName();
  }

  static sim::DisplayState At(char baudCode, const char* firmware) {
    sim::DisplayState state;
    state.settings.baudCode = baudCode;
    state.firmwareText = firmware;
    return state;
  }

  // Everything the probes wrote to a silent port.
  static std::vector<uint8_t> Heard(testing::PtyPair& silent) {
    std::vector<uint8_t> all;
    for (std::vector<uint8_t> got; !(got = silent.Receive(4096, 50)).empty();)
      all.insert(all.end(), got.begin(), got.end());
    return all;
  }

  Outcome Scan() { return AutoScan(link, currentPort, config, port.ports.size()); }

  test::ListedPosixPort port;
  SystemSleeper sleeper;
  DeviceLink link{port, sleeper};
  std::string currentPort;
  DeviceConfig config{};
  std::vector<std::unique_ptr<sim::PtyDisplay>> displays;
};

// A display on a later port answers long before the silent port before it has tried all its
// settings; it is taken only once that probe has ended, whole, as one port after the other.
TEST_F(ScanWireTest, ALaterDisplayWaitsForTheWholeProbeOfAnEarlierPort) {
  testing::PtyPair silent;
  const std::string display = StartDisplay(At(sim::kBaud4800, "VFDSIM LATER"));
  port.ports = {silent.name(), display};

  ASSERT_EQ(Scan(), SUCCESS);
  EXPECT_EQ(currentPort, display);
  EXPECT_EQ(link.versionText, "PN:VFDSIM LATER");
  EXPECT_EQ(link.settingsText, "4800,N,8,1");
  EXPECT_EQ(config.baudCode, '0') << "the display's settings were read";
  const std::vector<uint8_t> heard = Heard(silent);
  ASSERT_EQ(heard.size(), kWholeProbeBytes);
  EXPECT_EQ(std::vector<uint8_t>(heard.begin(), heard.begin() + 8),
            (std::vector<uint8_t>{0x40, 0xF0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(heard.end() - 5, heard.end()),
            (std::vector<uint8_t>{0x02, 0xF5, 0x01, 0x00, 0x00}));
}

// Once the first port has the display, the probe of a later port can no longer win: it
// stops at its next step instead of trying all its settings.
TEST_F(ScanWireTest, AProbeThatCanNoLongerWinStops) {
  const std::string display = StartDisplay(At(sim::kBaud4800, "VFDSIM FIRST"));
  testing::PtyPair silent;
  port.ports = {display, silent.name()};

  ASSERT_EQ(Scan(), SUCCESS);
  EXPECT_EQ(currentPort, display);
  EXPECT_EQ(link.versionText, "PN:VFDSIM FIRST");
  const std::vector<uint8_t> heard = Heard(silent);
  EXPECT_LT(heard.size(), kWholeProbeBytes) << "the silent port's probe ran to its end";
}

// Two displays: the one on the first port of the list is taken, although the other is found
// sooner (at an earlier setting); the other one's line is closed, its screen untouched.
TEST_F(ScanWireTest, OfTwoDisplaysTheFirstInTheListIsTaken) {
  const std::string first = StartDisplay(At(sim::kBaud38400, "VFDSIM ONE"));
  const std::string second = StartDisplay(At(sim::kBaud4800, "VFDSIM TWO"));
  port.ports = {first, second};

  ASSERT_EQ(Scan(), SUCCESS);
  EXPECT_EQ(currentPort, first);
  EXPECT_EQ(link.versionText, "PN:VFDSIM ONE");
  EXPECT_EQ(link.settingsText, "38400,N,8,1");
  EXPECT_EQ(config.baudCode, '3');
}

TEST_F(ScanWireTest, NothingFoundWhenEveryPortIsSilent) {
  testing::PtyPair a;
  testing::PtyPair b;
  port.ports = {a.name(), b.name()};
  EXPECT_EQ(Scan(), DEVICE_NOT_FOUND);
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(currentPort, b.name());
  EXPECT_EQ(Heard(a).size(), kWholeProbeBytes);
  EXPECT_EQ(Heard(b).size(), kWholeProbeBytes);
}

// A display whose flash lacks the user-mode marker (an update that did not complete) powers
// up in its boot loader: the first scan finds it there and says what to do.
TEST_F(ScanWireTest, TheFirstScanFindsADisplayLeftInItsBootLoader) {
  testing::PtyPair silent;
  sim::DisplayState state;
  state.flash = sim::FactoryFlash();
  state.flash[sim::kUserModeMarkerAddress] = sim::kErasedByte;
  sim::PowerOn(state);
  ASSERT_TRUE(state.bootMode);
  const std::string display = StartDisplay(state);
  port.ports = {silent.name(), display};

  const Outcome found = Scan();
  EXPECT_TRUE(FoundInBootLoader(found)) << found;
  EXPECT_EQ(found.detail,
            "the display is in its boot loader: an update was interrupted; run /u:FILE to finish it");
  EXPECT_EQ(currentPort, display);
  EXPECT_TRUE(link.bootMode);
  EXPECT_EQ(link.versionText, "ISP V1.00");
  EXPECT_TRUE(link.IsOpen());
}

}  // namespace
}  // namespace vfd
