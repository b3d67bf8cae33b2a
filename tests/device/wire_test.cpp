// SPDX-License-Identifier: GPL-3.0-or-later
// The display link on the wire: the real serial layer against the simulated display on a
// pseudo-terminal. A pty carries the baud rate and the odd-parity flag only, so even parity
// and data bits are the fake's business (scan_test.cpp); here the frames, the answers and
// the line moving are real.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "device/cmd_frame.h"
#include "device/pauses.h"
#include "device/scan.h"
#include "device/serial_port.h"
#include "device/settings_exchange.h"
#include "platform/debug_trace.h"
#include "platform/posix_link_port.h"
#include "platform/sleeper.h"
#include "sim/pty_display.h"

namespace vfd {
namespace {

using namespace std::chrono_literals;

class WireTest : public ::testing::Test {
 protected:
  // Starts the simulated display and connects to it as the window's connect function does.
  void ConnectTo(const sim::DisplayState& state) {
    display = std::make_unique<sim::PtyDisplay>(state);
    std::string error;
    ASSERT_TRUE(display->Start(&error)) << error;
    ASSERT_EQ(Connect(link, display->PortName(), config), SUCCESS);
  }

  // A record with every field the program sends set to something the display does not hold.
  static DeviceConfig ConfigToWrite() {
    DeviceConfig c{};
    c.baudCode = '2';  // 19200
    c.parityCode = '1';
    c.dataBitsCode = '8';
    c._DisInfo = 1;
    std::memcpy(c.message, "Round trip on a pty  ####", sizeof c.message);
    c.charSet = 31;
    c.codePage = 31;
    c.DL1 = 5;
    c.DL2 = 7;
    c.commandType = '4';
    std::strcpy(c.firmwareText, "PN:VFDSIM V1.00");
    return c;
  }

  PosixLinkPort port;
  SystemSleeper sleeper;
  DeviceLink link{port, sleeper};
  DeviceConfig config{};
  std::unique_ptr<sim::PtyDisplay> display;
};

TEST_F(WireTest, ConnectFindsTheDisplayAndReadsItsSettings) {
  sim::DisplayState state;
  state.settings.baudCode = sim::kBaud19200;
  state.settings.disInfo = 1;
  state.settings.message = sim::DisplaySettings::FilledMessage('-');
  state.settings.charSet = 3;
  state.settings.codePage = 5;
  state.settings.dl1 = 2;
  state.settings.dl2 = 4;
  state.settings.commandType = '3';  // DSP800
  ConnectTo(state);

  EXPECT_EQ(link.versionText, "PN:VFDSIM V1.00");
  EXPECT_FALSE(link.bootMode);
  EXPECT_EQ(link.settingsText, "19200,N,8,1");
  EXPECT_EQ(config.baudCode, '2');
  EXPECT_EQ(config.parityCode, '0');
  EXPECT_EQ(config.dataBitsCode, '8');
  EXPECT_EQ(config._DisInfo, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(config.message), 20), std::string(20, '-'));
  EXPECT_EQ(config.messageComplete, 1);
  EXPECT_EQ(config.charSet, 3);
  EXPECT_EQ(config.codePage, 5);
  EXPECT_EQ(config.DL1, 2);
  EXPECT_EQ(config.DL2, 4);
  EXPECT_EQ(config.commandType, '3');
  // The settings read's 0C, then the DSP800 clear frame.
  ASSERT_TRUE(display->WaitForEffect(sim::Effect::kCleared, 2000ms));
  ASSERT_TRUE(display->WaitForEffect(sim::Effect::kCleared, 2000ms));
}

TEST_F(WireTest, BootLoaderAnswersTheProbeAt115200) {
  sim::DisplayState state;
  state.bootMode = true;
  display = std::make_unique<sim::PtyDisplay>(state);
  ASSERT_TRUE(display->Start());
  ASSERT_EQ(ProbePort(link, display->PortName()), SUCCESS);
  EXPECT_TRUE(link.IsOpen());
  EXPECT_TRUE(link.bootMode);
  EXPECT_EQ(link.versionText, "ISP V1.00");
}

TEST_F(WireTest, ProgrammingPortTalksToTheBootLoader) {
  sim::DisplayState state;
  state.bootMode = true;
  display = std::make_unique<sim::PtyDisplay>(state);
  ASSERT_TRUE(display->Start());
  SerialPort serial(link);
  serial.SetPortName(display->PortName());
  ASSERT_TRUE(serial.Open());

  const CmdFrame& sync = kCmdFrames[kCmdBootProbe];
  uint8_t reply[20] = {};
  size_t count = 0;
  ASSERT_TRUE(serial.Transact(sync.cmd, sync.length, &count, 1, reply));
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(reply[0], 0xAA);
  // The boot loader sends one byte: a second one is not coming.
  EXPECT_FALSE(serial.Transact(sync.cmd, sync.length, &count, 2, reply));
  EXPECT_EQ(count, 0u);
  serial.Close();
  EXPECT_FALSE(serial.IsOpen());
}

// For both variants: the line frame on the wire, both sides at the new line settings, the
// record unchanged by the write, and a read-back that gives what was written.
TEST_F(WireTest, WriteThenReadRoundTrip) {
  struct Case {
    uint8_t variant;
    const char* lineFrame;  // 8 data bits, 19200, even
  };
  for (const Case& c : {Case{0, "02 F6 38 32 31"}, Case{1, "02 F6 38 37 33"}}) {
    SCOPED_TRACE(testing::Message() << "variant " << int(c.variant));
    sim::DisplayState state;
    state.variant = c.variant;
    state.settings.baudCode = sim::kBaud4800;  // found at the first attempt
    ConnectTo(state);
    ASSERT_EQ(config.variant, c.variant);

    DeviceConfig written = ConfigToWrite();
    written.variant = c.variant;
    const DeviceConfig before = written;
    TraceCapture wire(/*wire=*/true);
    ASSERT_EQ(WriteSettings(link, written), SUCCESS);
    EXPECT_EQ(0, std::memcmp(&written, &before, sizeof written));
    EXPECT_TRUE(wire.Contains(display->PortName() + " >> " + c.lineFrame));
    EXPECT_EQ(link.settingsText, "19200,e,8,1");
    ASSERT_TRUE(link.IsOpen());

    const sim::DisplaySettings held = display->Snapshot().settings;
    EXPECT_EQ(held.baudCode, sim::kBaud19200);
    EXPECT_EQ(held.parityCode, sim::kParityEven);

    DeviceConfig readBack{};
    ASSERT_EQ(ReadSettings(link, readBack), SUCCESS);
    EXPECT_EQ(readBack.baudCode, '2');
    EXPECT_EQ(readBack.parityCode, '1');
    EXPECT_EQ(readBack.dataBitsCode, '8');
    EXPECT_EQ(readBack._DisInfo, 1);
    EXPECT_EQ(0, std::memcmp(readBack.message, before.message, 20));
    EXPECT_EQ(readBack.messageComplete, 1);
    EXPECT_EQ(readBack.charSet, 31);
    EXPECT_EQ(readBack.codePage, 31);
    EXPECT_EQ(readBack.DL1, 5);
    EXPECT_EQ(readBack.DL2, 7);
    EXPECT_EQ(readBack.commandType, '4');
    EXPECT_EQ(readBack.variant, c.variant);

    link.Close();
  }
}

// A pty carries the odd-parity flag: a display at odd parity is found, and a write that moves
// it to odd parity keeps it within reach.
TEST_F(WireTest, OddParityIsFoundAndKeptAfterAWrite) {
  sim::DisplayState state;
  state.settings.baudCode = sim::kBaud9600;
  state.settings.parityCode = sim::kParityOdd;
  ConnectTo(state);
  EXPECT_EQ(link.settingsText, "9600,O,8,1");
  EXPECT_EQ(config.parityCode, '2');

  DeviceConfig written = ConfigToWrite();  // 19200, even
  ASSERT_EQ(WriteSettings(link, written), SUCCESS);
  written.parityCode = '2';
  ASSERT_EQ(WriteSettings(link, written), SUCCESS);
  EXPECT_EQ(link.settingsText, "19200,o,8,1");
  EXPECT_EQ(display->Snapshot().settings.parityCode, sim::kParityOdd);
  DeviceConfig readBack{};
  ASSERT_EQ(ReadSettings(link, readBack), SUCCESS);
  EXPECT_EQ(readBack.baudCode, '2');
  EXPECT_EQ(readBack.parityCode, '2');
}

class FaultyDisplayTest : public WireTest {
 protected:
  // Connected to a display that then goes wrong; config holds what the good read gave.
  void ConnectThenFault(const sim::Faults& faults) {
    sim::DisplayState state;
    state.settings.baudCode = sim::kBaud4800;
    state.settings.message = sim::DisplaySettings::FilledMessage('a');
    state.settings.dl1 = 2;
    state.settings.dl2 = 4;
    ConnectTo(state);
    display->Modify([](sim::DisplayState& s) {
      s.settings.message = sim::DisplaySettings::FilledMessage('b');
      s.settings.dl1 = 8;
      s.settings.dl2 = 9;
      s.settings.charSet = 6;
    });
    display->SetFaults(faults);
  }

  std::string Message() const { return std::string(reinterpret_cast<const char*>(config.message), 20); }
};

TEST_F(FaultyDisplayTest, SilentDisplayLeavesZerosAndKeepsMessageAndDefaults) {
  ConnectThenFault({.silent = true});
  ASSERT_EQ(ReadSettings(link, config), SUCCESS);
  EXPECT_EQ(config.variant, 0);
  EXPECT_EQ(config.baudCode, 0);
  EXPECT_EQ(config.dataBitsCode, 0);
  EXPECT_EQ(config.charSet, 0);
  EXPECT_EQ(config.commandType, 0);
  EXPECT_EQ(config.messageComplete, 0);
  EXPECT_EQ(Message(), std::string(20, 'a'));
  EXPECT_EQ(config.DL1, 2);
  EXPECT_EQ(config.DL2, 4);
}

TEST_F(FaultyDisplayTest, ShortDefaultsAnswerKeepsDl1AndDl2) {
  ConnectThenFault({.shortDefaults = true});
  ASSERT_EQ(ReadSettings(link, config), SUCCESS);
  EXPECT_EQ(config.DL1, 2);
  EXPECT_EQ(config.DL2, 4);
  EXPECT_EQ(config.charSet, 6);  // the rest was read
  EXPECT_EQ(Message(), std::string(20, 'b'));
}

TEST_F(FaultyDisplayTest, PartialMessageKeepsTheBytesThatDidNotCome) {
  ConnectThenFault({.shortMessage = true});
  ASSERT_EQ(ReadSettings(link, config), SUCCESS);
  EXPECT_EQ(config.messageComplete, 0);
  EXPECT_EQ(Message(), std::string(sim::kShortMessageAnswerBytes, 'b') +
                           std::string(20 - sim::kShortMessageAnswerBytes, 'a'));
  EXPECT_EQ(config.DL1, 8);
}

// A display that answers late, or in two halves with a pause between them, is read as it is:
// every answer goes to its own query, never to the next one (a late variant byte read as the
// first settings byte would shift the whole record).
TEST(LateAnswerTest, ReadSettingsGivesTheDisplaysRecordAtAnyLatency) {
  struct Case {
    int latencyMs;
    bool split;
  };
  for (const Case c : {Case{50, false}, Case{150, false}, Case{250, false}, Case{5, true},
                       Case{150, true}}) {
    SCOPED_TRACE(testing::Message() << c.latencyMs << " ms" << (c.split ? ", split" : ""));
    sim::DisplayState state;
    state.variant = 1;
    state.settings.baudCode = sim::kBaud4800;
    state.settings.parityCode = sim::kParityOdd;
    state.settings.message = sim::DisplaySettings::FilledMessage('m');
    state.settings.charSet = 12;
    state.settings.codePage = 31;
    state.settings.dl1 = 3;
    state.settings.dl2 = 6;
    state.settings.commandType = '5';
    state.settings.disInfo = 1;
    sim::PtyDisplay display(state, {.wirePace = true, .latencyMs = c.latencyMs},
                            {.splitAnswers = c.split});
    ASSERT_TRUE(display.Start());

    PosixLinkPort port;
    SystemSleeper sleeper;
    DeviceLink link(port, sleeper);
    ASSERT_TRUE(link.Open(display.PortName()));
    ASSERT_TRUE(port.SetTimeouts(link.Handle(), kLinkTimeouts));
    ASSERT_TRUE(port.ApplySettings(link.Handle(), "4800,o,8,1"));

    DeviceConfig config{};
    ASSERT_EQ(ReadSettings(link, config), SUCCESS);
    EXPECT_EQ(config.variant, 1);
    EXPECT_EQ(config.dataBitsCode, '8');
    EXPECT_EQ(config.baudCode, '0');
    EXPECT_EQ(config.parityCode, '2');
    EXPECT_EQ(config.charSet, 12);
    EXPECT_EQ(config.codePage, 31);
    EXPECT_EQ(config.commandType, '5');
    EXPECT_EQ(config._DisInfo, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(config.message), 20), std::string(20, 'm'));
    EXPECT_EQ(config.messageComplete, 1);
    EXPECT_EQ(config.DL1, 3);
    EXPECT_EQ(config.DL2, 6);
  }
}

}  // namespace
}  // namespace vfd
