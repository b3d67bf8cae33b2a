// SPDX-License-Identifier: GPL-3.0-or-later
// The probe with a line memory, on the wire: the real serial layer against the simulated
// display on a pty, the line settings tried in the order in which the port applied them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/line_memory.h"
#include "device/scan.h"
#include "device/settings_exchange.h"
#include "platform/debug_trace.h"
#include "platform/sleeper.h"
#include "sim/pty_display.h"
#include "tests/support/listed_posix_port.h"
#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

constexpr const char* kBootLine = "115200,n,8,1";

// The prescribed order up to a display at 38400 (a pty carries no parity or data bits, so
// the display answers at its baud rate's first setting).
const std::vector<std::string> kOrderTo38400 = {
    "4800,N,8,1",  "4800,N,7,1",  "4800,E,8,1",  "4800,E,7,1",  "4800,O,8,1",
    "4800,O,7,1",  "9600,N,8,1",  "9600,N,7,1",  "9600,E,8,1",  "9600,E,7,1",
    "9600,O,8,1",  "9600,O,7,1",  "19200,N,8,1", "19200,N,7,1", "19200,E,8,1",
    "19200,E,7,1", "19200,O,8,1", "19200,O,7,1", "38400,N,8,1"};

// The prescribed order up to a display at 9600: the six 4800 settings, then 9600,N,8.
std::vector<std::string> OrderTo9600() {
  return {kOrderTo38400.begin(), kOrderTo38400.begin() + 7};
}

// The boot-loader probe, then the tries.
std::vector<std::string> Tries(std::vector<std::string> settings) {
  settings.insert(settings.begin(), kBootLine);
  return settings;
}

std::vector<std::string> Then(std::vector<std::string> first,
                              const std::vector<std::string>& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

class ProbeMemoryWireTest : public ::testing::Test {
 protected:
  ProbeMemoryWireTest() { link.lineMemory = &memory; }

  void StartDisplay(char baudCode) {
    sim::DisplayState state;
    state.settings.baudCode = baudCode;
    display = std::make_unique<sim::PtyDisplay>(state);
    std::string error;
    ASSERT_TRUE(display->Start(&error)) << error;
  }

  // Connects and returns the line settings that the probe applied, in order.
  std::vector<std::string> ConnectTrying(const std::string& expected = {}) {
    port.applied.clear();
    EXPECT_EQ(Connect(link, display->PortName(), config, expected), SUCCESS);
    return port.applied;
  }

  std::string Entry(const std::string& setting) const {
    return "port=" + display->PortName() + "\nsetting=" + setting + "\n";
  }

  test::TempFolder state;
  LineMemory memory{state.File("line-settings"), state.File("no-by-id")};
  test::ListedPosixPort port;
  SystemSleeper sleeper;
  DeviceLink link{port, sleeper};
  DeviceConfig config{};
  std::unique_ptr<sim::PtyDisplay> display;
};

TEST_F(ProbeMemoryWireTest, AKnownDisplayIsTriedAtItsRememberedSettingFirst) {
  StartDisplay(sim::kBaud38400);
  EXPECT_EQ(ConnectTrying(), Tries(kOrderTo38400)) << "first time: nothing remembered";
  EXPECT_EQ(state.Read("line-settings"), Entry("38400,N,8,1"));

  EXPECT_EQ(ConnectTrying(), Tries({"38400,N,8,1"})) << "second time";
  EXPECT_EQ(link.settingsText, "38400,N,8,1");
  EXPECT_EQ(link.versionText, "PN:VFDSIM V1.00");
}

TEST_F(ProbeMemoryWireTest, AStaleMemoryCostsExactlyOneExtraTry) {
  StartDisplay(sim::kBaud9600);
  state.Write("line-settings", Entry("38400,N,8,1"));  // the display has moved since
  EXPECT_EQ(ConnectTrying(), Tries(Then({"38400,N,8,1"}, OrderTo9600())));
  EXPECT_EQ(state.Read("line-settings"), Entry("9600,N,8,1"));
}

TEST_F(ProbeMemoryWireTest, TheReconnectAfterAWriteTriesTheWrittenSettingFirst) {
  StartDisplay(sim::kBaud4800);
  EXPECT_EQ(ConnectTrying(), Tries({"4800,N,8,1"}));
  EXPECT_EQ(state.Read("line-settings"), Entry("4800,N,8,1"));

  DeviceConfig to38400 = config;
  to38400.baudCode = '3';
  to38400.parityCode = '0';
  to38400.dataBitsCode = '8';
  ASSERT_EQ(WriteSettings(link, to38400), SUCCESS);
  ASSERT_EQ(link.settingsText, "38400,n,8,1");
  // The written setting goes before the remembered one (4800, stale now).
  EXPECT_EQ(ConnectTrying(link.settingsText), Tries({"38400,N,8,1"}));
  EXPECT_EQ(display->Snapshot().settings.baudCode, sim::kBaud38400);
  EXPECT_EQ(state.Read("line-settings"), Entry("38400,N,8,1"));
}

TEST_F(ProbeMemoryWireTest, ACorruptStateFileIsIgnoredAndRewritten) {
  StartDisplay(sim::kBaud4800);  // found at the first setting of the order
  for (const std::string& bad :
       {Entry("38400,N,8,1") + "more\n", "port=" + display->PortName() + "\nsetting=38400\n",
        std::string("\x89PNG\r\n\x1a\n", 8)}) {
    SCOPED_TRACE(bad);
    state.Write("line-settings", bad);
    TraceCapture trace;
    EXPECT_EQ(ConnectTrying(), Tries({"4800,N,8,1"}));
    EXPECT_TRUE(trace.Contains("Remembered line settings ignored"));
    EXPECT_EQ(state.Read("line-settings"), Entry("4800,N,8,1"));
  }
}

TEST_F(ProbeMemoryWireTest, WithoutAMemoryTheOrderIsThePrescribedOneAlone) {
  StartDisplay(sim::kBaud9600);
  state.Write("line-settings", Entry("9600,N,8,1"));
  link.lineMemory = nullptr;
  EXPECT_EQ(ConnectTrying("9600,n,8,1"), Tries(OrderTo9600()));
  EXPECT_EQ(state.Read("line-settings"), Entry("9600,N,8,1"));
}

TEST_F(ProbeMemoryWireTest, ABootLoaderIsStillProbedFirstAndNotRemembered) {
  sim::DisplayState boot;
  boot.bootMode = true;
  display = std::make_unique<sim::PtyDisplay>(boot);
  ASSERT_TRUE(display->Start());
  state.Write("line-settings", Entry("9600,N,8,1"));
  EXPECT_EQ(ProbePort(link, display->PortName()), SUCCESS);
  EXPECT_EQ(port.applied, Tries({}));
  EXPECT_TRUE(link.bootMode);
  EXPECT_EQ(state.Read("line-settings"), Entry("9600,N,8,1"));
}

}  // namespace
}  // namespace vfd
