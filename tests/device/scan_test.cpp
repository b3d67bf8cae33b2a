// SPDX-License-Identifier: GPL-3.0-or-later
// Probe, auto-scan and connect on the fake link port, where a display can sit at any parity
// and data-bit count.
#include "device/scan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "device/frame_builder.h"
#include "device/line_memory.h"
#include "device/settings_text.h"
#include "link_fixture.h"
#include "platform/debug_trace.h"
#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using test::FakeDisplay;
using test::FakeLinkPort;
using test::Hex;
using test::TimeoutsText;
using Op = FakeLinkPort::Op;

std::vector<std::string> SrcDcbLines(const TraceCapture& trace) {
  std::vector<std::string> lines;
  for (const std::string& line : trace.Lines())
    if (line.rfind("SrcDCB::", 0) == 0) lines.push_back(line.substr(8));
  return lines;
}

// The probe's first ten line settings, in the order the display is looked for.
const std::vector<std::string> kFirstTenProbeTexts = {
    "4800,N,8,1", "4800,N,7,1", "4800,E,8,1", "4800,E,7,1", "4800,O,8,1",
    "4800,O,7,1", "9600,N,8,1", "9600,N,7,1", "9600,E,8,1", "9600,E,7,1"};

class ProbeTest : public test::LinkFixture {
 protected:
  void OnPort(const FakeDisplay* display) {
    port.ports = {kPort};
    if (display) port.displays[kPort] = *display;
  }
};

TEST_F(ProbeTest, DisplayAt9600Even7IsFoundAtAttempt10) {
  FakeDisplay display;
  display.lineSettings = "9600,E,7,1";
  OnPort(&display);
  TraceCapture trace;
  ASSERT_EQ(ProbePort(link, kPort), SUCCESS);
  const LinkHandle h = link.Handle();

  ASSERT_NE(h, kInvalidLink);
  std::vector<std::string> applied = {"115200,n,8,1"};
  applied.insert(applied.end(), kFirstTenProbeTexts.begin(), kFirstTenProbeTexts.end());
  EXPECT_EQ(port.Applied(), applied);
  EXPECT_EQ(SrcDcbLines(trace), kFirstTenProbeTexts);
  EXPECT_EQ(link.settingsText, "9600,E,7,1");
  EXPECT_EQ(link.versionText, "PN:VFD2X20 V1.03");
  EXPECT_FALSE(link.bootMode);

  // Short time-outs while probing, the long ones once the display answered.
  const auto timeouts = port.CallsOf(Op::kSetTimeouts);
  ASSERT_EQ(timeouts.size(), 2u);
  EXPECT_EQ(TimeoutsText(timeouts[0].timeouts), "3/3/2/3/2");
  EXPECT_EQ(TimeoutsText(timeouts[1].timeouts), "30/30/20/30/20");
  // 150 ms for the boot-loader probe, then 200 ms for each line setting tried.
  std::vector<int> sleeps = {150};
  sleeps.insert(sleeps.end(), 10, 200);
  EXPECT_EQ(port.Sleeps(), sleeps);
  EXPECT_TRUE(port.CallsOf(Op::kClose).empty());
  EXPECT_EQ(port.LineOf(h), "9600,e,7,1");
}

TEST_F(ProbeTest, OneAttemptIsApplyThenIdentityQueryThenRead) {
  FakeDisplay display;
  display.lineSettings = "4800,N,8,1";
  OnPort(&display);
  ASSERT_EQ(ProbePort(link, kPort), SUCCESS);
  EXPECT_THAT(port.Transcript(),
              ElementsAre("open ttyUSB0", "timeouts 3/3/2/3/2", "apply 115200,n,8,1",
                          "purge rx", "write 40 F0 00 00 00 00 00 00", "sleep 150", "read 1",
                          "apply 4800,N,8,1", "purge rx", "write 02 F5 01 00 00", "sleep 200",
                          "read 20", "timeouts 30/30/20/30/20"));
}

TEST_F(ProbeTest, BootLoaderIsFoundFirst) {
  FakeDisplay display;
  display.inBootLoader = true;
  OnPort(&display);
  ASSERT_EQ(ProbePort(link, kPort), SUCCESS);
  EXPECT_TRUE(link.bootMode);
  EXPECT_EQ(link.versionText, "ISP V2.0");
  EXPECT_THAT(port.Transcript(),
              ElementsAre("open ttyUSB0", "timeouts 3/3/2/3/2", "apply 115200,n,8,1",
                          "purge rx", "write 40 F0 00 00 00 00 00 00", "sleep 150", "read 1",
                          "purge rx", "write 40 F0 01 00 00 00 00 00", "sleep 150", "read 20"));
}

TEST_F(ProbeTest, SyncWithoutIdentificationGoesOnToTheApplication) {
  FakeDisplay display;
  display.lineSettings = "4800,N,7,1";
  OnPort(&display);
  port.script = [](const std::string&, const std::vector<uint8_t>& frame)
      -> std::optional<std::vector<uint8_t>> {
    if (Hex(frame) == "40 F0 00 00 00 00 00 00") return std::vector<uint8_t>{0xAA};
    return std::nullopt;
  };
  ASSERT_EQ(ProbePort(link, kPort), SUCCESS);
  EXPECT_FALSE(link.bootMode);
  EXPECT_EQ(link.versionText, "PN:VFD2X20 V1.03");
  EXPECT_EQ(port.Applied().size(), 3u);  // boot loader, 4800,N,8,1, 4800,N,7,1
}

TEST_F(ProbeTest, OnlyAnAnswerBeginningWithPnColonCounts) {
  struct Case {
    std::string answer;
    bool counts;
  };
  const Case cases[] = {{"PN:", true},  {"PN:X1", true}, {"PX:V1.0", false}, {"pn:V1.0", false},
                        {"PN", false},  {"P", false},    {std::string("\0PN:", 4), false},
                        {"NOISE PN:", false}};
  for (const Case& c : cases) {
    FakeLinkPort fresh;
    DeviceLink probe{fresh, fresh.sleeper()};
    fresh.ports = {kPort};
    fresh.script = [&c](const std::string&, const std::vector<uint8_t>& frame)
        -> std::optional<std::vector<uint8_t>> {
      if (Hex(frame) == "02 F5 01 00 00") return std::vector<uint8_t>(c.answer.begin(), c.answer.end());
      return std::nullopt;
    };
    EXPECT_EQ(ProbePort(probe, kPort).Ok(), c.counts) << Hex({c.answer.begin(), c.answer.end()});
    EXPECT_EQ(probe.IsOpen(), c.counts);
    // A counted answer stops at the first attempt; noise lets all 24 run.
    EXPECT_EQ(fresh.Applied().size(), c.counts ? 2u : 1u + kProbeSettingsCount);
    if (c.counts) {
      EXPECT_EQ(probe.versionText, c.answer);
    }
  }
}

TEST_F(ProbeTest, PortWithoutDisplayTriesEverythingAndCloses) {
  OnPort(nullptr);
  const Outcome probe = ProbePort(link, kPort);
  EXPECT_EQ(probe, DEVICE_NOT_FOUND);
  EXPECT_EQ(probe.detail, "") << "a silent port needs no explanation";
  EXPECT_EQ(port.Applied().size(), 1u + kProbeSettingsCount);
  EXPECT_EQ(port.Applied().back(), "38400,O,7,1");
  std::vector<int> sleeps = {150};
  sleeps.insert(sleeps.end(), kProbeSettingsCount, 200);
  EXPECT_EQ(port.Sleeps(), sleeps);
  EXPECT_EQ(port.CallsOf(Op::kClose).size(), 1u);
  EXPECT_EQ(port.OpenHandles(), 0u);
  EXPECT_FALSE(link.IsOpen());
}

TEST_F(ProbeTest, EveryFailureOnTheWayClosesThePortOnce) {
  struct Case {
    const char* name;
    std::function<void(FakeLinkPort&)> breakIt;
    size_t applies;
  };
  const Case cases[] = {
      {"time-outs refused", [](FakeLinkPort& p) { p.setTimeoutsFails = true; }, 0},
      {"boot-loader line refused", [](FakeLinkPort& p) { p.refusedSettings = {"115200,n,8,1"}; }, 1},
      // The rest of the line settings are not tried once one is refused.
      {"probe line refused", [](FakeLinkPort& p) { p.refusedSettings = {"9600,n,7,1"}; }, 9},
  };
  for (const Case& c : cases) {
    FakeLinkPort fresh;
    DeviceLink probe{fresh, fresh.sleeper()};
    fresh.ports = {kPort};
    FakeDisplay display;
    display.lineSettings = "38400,O,7,1";
    fresh.displays[kPort] = display;
    c.breakIt(fresh);
    EXPECT_EQ(ProbePort(probe, kPort), DEVICE_NOT_FOUND) << c.name;
    EXPECT_FALSE(probe.IsOpen()) << c.name;
    EXPECT_EQ(fresh.Applied().size(), c.applies) << c.name;
    EXPECT_EQ(fresh.CallsOf(Op::kClose).size(), 1u) << c.name;
    EXPECT_EQ(fresh.OpenHandles(), 0u) << c.name;
  }
}

TEST_F(ProbeTest, PortThatCannotBeOpenedCarriesTheReason) {
  OnPort(nullptr);
  port.unopenable = {kPort};
  TraceCapture trace;
  const Outcome probe = ProbePort(link, kPort);
  EXPECT_EQ(probe, DEVICE_NOT_FOUND);
  EXPECT_THAT(probe.detail, ::testing::HasSubstr("/dev/ttyUSB0 is in use by another program"));
  EXPECT_THAT(port.Transcript(), ElementsAre("open ttyUSB0"));
  EXPECT_TRUE(trace.Contains("/dev/ttyUSB0 is in use by another program"));
}

class AutoScanTest : public test::LinkFixture {};

TEST_F(AutoScanTest, ThreePortsDisplayOnTheSecond) {
  port.ports = {"ttyS0", "ttyUSB0", "ttyUSB1"};
  FakeDisplay display;
  display.lineSettings = "19200,N,8,1";
  display.settings[5] = '4';  // AEDEX: cleared with 1F
  port.displays["ttyUSB0"] = display;
  std::string currentPort = "old";
  DeviceConfig config{};

  ASSERT_EQ(AutoScan(link, currentPort, config, 3), SUCCESS);
  EXPECT_TRUE(link.Available());
  EXPECT_EQ(currentPort, "ttyUSB0");
  EXPECT_THAT(progress.shown, ElementsAre(Pair(33, "Scan ttyS0"), Pair(66, "Scan ttyUSB0")));
  EXPECT_EQ(config.baudCode, '1');  // settings were read
  EXPECT_EQ(config.commandType, '4');
  // The settings read ends with its 0C; the clear frame of the command set follows, 20 ms.
  const std::vector<std::string> t = port.Transcript();
  ASSERT_GE(t.size(), 2u);
  EXPECT_THAT(std::vector<std::string>(t.end() - 2, t.end()), ElementsAre("write 1F", "sleep 20"));
  // The ports are probed at once: the third one's probe ran beside the others, but the
  // display of the second port is the one taken, and only its line stays open.
  EXPECT_EQ(port.OpenHandles(), 1u) << "the ports without a display were closed";
  EXPECT_EQ(port.LineOf(link.Handle()), "19200,n,8,1");
}

// The ports are probed at once, yet the display taken is the one on the first port of the
// list that has one, whatever the others found: the outcome of one port after the other.
TEST_F(AutoScanTest, TheFirstPortInListOrderWins) {
  struct Case {
    const char* name;
    std::map<std::string, FakeDisplay> displays;
    const char* winner;
    bool bootLoader;
  };
  FakeDisplay application;
  application.lineSettings = "38400,O,7,1";  // found late in its probe
  FakeDisplay early;
  early.lineSettings = "4800,N,8,1";  // found at the first setting
  early.identity = "PN:EARLY";
  FakeDisplay boot;
  boot.inBootLoader = true;
  const Case cases[] = {
      {"an early answer on a later port waits", {{"ttyS1", application}, {"ttyS2", early}},
       "ttyS1", false},
      {"the first of three displays", {{"ttyS0", early}, {"ttyS1", application}, {"ttyS2", boot}},
       "ttyS0", false},
      {"a boot loader after an application", {{"ttyS1", application}, {"ttyS2", boot}},
       "ttyS1", false},
      {"a boot loader before an application", {{"ttyS0", boot}, {"ttyS2", early}}, "ttyS0",
       true},
      {"only the last port", {{"ttyS2", application}}, "ttyS2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLinkPort fresh;
    DeviceLink scan{fresh, fresh.sleeper()};
    fresh.ports = {"ttyS0", "ttyS1", "ttyS2"};
    fresh.displays = c.displays;
    std::string currentPort;
    DeviceConfig config{};

    const Outcome found = AutoScan(scan, currentPort, config, 3);
    ASSERT_TRUE(found.Ok()) << found;
    EXPECT_EQ(currentPort, c.winner);
    EXPECT_EQ(scan.bootMode, c.bootLoader);
    EXPECT_EQ(FoundInBootLoader(found), c.bootLoader);
    EXPECT_EQ(scan.versionText, c.bootLoader ? "ISP V2.0" : c.displays.at(c.winner).identity);
    EXPECT_EQ(fresh.OpenHandles(), 1u) << "only the winner's line stays open";
    // The line held is the winner's, at the setting where its display answered.
    EXPECT_EQ(fresh.LineOf(scan.Handle()),
              c.bootLoader ? "115200,n,8,1" : test::NormalisedSettings(c.displays.at(c.winner).lineSettings));
  }
}

// A display in its boot loader is found by the first scan and named as such; it answers no
// settings query and no screen clear, so none is sent to it.
TEST_F(AutoScanTest, BootLoaderIsReportedAndSentNothingMore) {
  port.ports = {kPort};
  FakeDisplay boot;
  boot.inBootLoader = true;
  port.displays[kPort] = boot;
  std::string currentPort;
  DeviceConfig config = FilledConfig();
  const DeviceConfig before = config;

  const Outcome found = AutoScan(link, currentPort, config, 1);
  EXPECT_TRUE(found.Ok());
  EXPECT_EQ(found.detail,
            "the display is in its boot loader: an update was interrupted; run /u:FILE to finish it");
  EXPECT_TRUE(link.bootMode);
  EXPECT_TRUE(link.IsOpen()) << "the update that finishes it needs the line";
  EXPECT_EQ(port.Written().back(), (std::vector<uint8_t>{0x40, 0xF0, 0x01, 0, 0, 0, 0, 0}))
      << "the boot identity query is the last frame";
  EXPECT_EQ(std::memcmp(&config, &before, sizeof config), 0) << "no settings were read";
}

TEST_F(AutoScanTest, ClearFrameFollowsVariantAndCommandType) {
  struct Case {
    uint8_t variant;
    uint8_t reportedType;
    const char* clear;
  };
  const Case cases[] = {{1, '3', "04 01 43 31 58 17"},  // shown as '0' = DSP800
                        {0, '3', "04 01 43 31 58 17"},
                        {1, '0', "0C"},                 // shown as '2' = POS
                        {0, '6', "1F"}};
  for (const Case& c : cases) {
    FakeLinkPort fresh;
    DeviceLink scan{fresh, fresh.sleeper()};
    fresh.ports = {kPort};
    FakeDisplay display;
    display.variant = c.variant;
    display.settings[5] = c.reportedType;
    fresh.displays[kPort] = display;
    std::string currentPort;
    DeviceConfig config{};
    ASSERT_EQ(AutoScan(scan, currentPort, config, 1), SUCCESS);
    const std::vector<std::string> t = fresh.Transcript();
    EXPECT_EQ(t[t.size() - 2], std::string("write ") + c.clear)
        << int(c.variant) << " " << c.reportedType;
  }
}

TEST_F(AutoScanTest, NoPortsIsNotFoundAtOnce) {
  std::string currentPort = "ttyS0";
  DeviceConfig config{};
  EXPECT_EQ(AutoScan(link, currentPort, config, 0), DEVICE_NOT_FOUND);
  EXPECT_THAT(progress.shown, ElementsAre(Pair(100, "Device Not Found")));
  EXPECT_THAT(port.Transcript(), ElementsAre("sleep 1000"));
  EXPECT_FALSE(link.IsOpen());
}

TEST_F(AutoScanTest, PercentDividesByTheWindowsListOrTheFreshCount) {
  struct Case {
    size_t portListCount;
    std::vector<int> percents;
  };
  // Three ports without a display: the last progress is always "Device Not Found" at 100.
  const Case cases[] = {{3, {33, 66, 100, 100}},
                        {0, {33, 66, 100, 100}},   // list empty: the ports found now
                        {2, {50, 100, 100, 100}},  // a port plugged in since start-up
                        {6, {16, 33, 50, 100}}};
  for (const Case& c : cases) {
    FakeLinkPort fresh;
    DeviceLink scan{fresh, fresh.sleeper()};
    test::RecordingProgress shown;
    scan.progress = &shown;
    fresh.ports = {"ttyS0", "ttyS1", "ttyS2"};
    std::string currentPort;
    DeviceConfig config{};
    EXPECT_EQ(AutoScan(scan, currentPort, config, c.portListCount), DEVICE_NOT_FOUND);
    std::vector<int> percents;
    for (const auto& [percent, text] : shown.shown) percents.push_back(percent);
    EXPECT_EQ(percents, c.percents) << "list of " << c.portListCount;
    EXPECT_EQ(shown.shown.back().second, "Device Not Found");
    EXPECT_EQ(currentPort, "ttyS2");
    EXPECT_EQ(fresh.OpenHandles(), 0u);
  }
}

TEST_F(AutoScanTest, BusyPortCountsAsPortWithoutDisplay) {
  port.ports = {"ttyS0", "ttyUSB0"};
  port.unopenable = {"ttyS0"};
  port.displays["ttyUSB0"] = FakeDisplay{};
  std::string currentPort;
  DeviceConfig config{};
  EXPECT_EQ(AutoScan(link, currentPort, config, 2), SUCCESS);
  EXPECT_EQ(currentPort, "ttyUSB0");
}

// A scan that finds nothing says why the ports it could not open were not tried, one a line,
// on the progress window and in its outcome; silent ports add nothing.
TEST_F(AutoScanTest, NotFoundCarriesTheReasonsOfPortsThatWouldNotOpen) {
  port.ports = {"ttyS0", "ttyS1", "ttyUSB0"};
  port.unopenable = {"ttyS0", "ttyUSB0"};
  std::string currentPort;
  DeviceConfig config{};
  const Outcome scan = AutoScan(link, currentPort, config, 3);
  EXPECT_EQ(scan, DEVICE_NOT_FOUND);
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> split;
    std::istringstream in(scan.detail);
    for (std::string line; std::getline(in, line);) split.push_back(line);
    return split;
  }();
  ASSERT_EQ(lines.size(), 2u) << scan.detail;
  EXPECT_THAT(lines[0], ::testing::HasSubstr("/dev/ttyS0 is in use by another program"));
  EXPECT_THAT(lines[1], ::testing::HasSubstr("/dev/ttyUSB0 is in use by another program"));
  EXPECT_EQ(progress.shown.back().second, "Device Not Found: " + scan.detail);
}

TEST_F(AutoScanTest, LinkStillHeldIsDroppedFirst) {
  const LinkHandle old = Connected();
  std::string currentPort = kPort;
  DeviceConfig config{};
  ASSERT_EQ(AutoScan(link, currentPort, config, 1), SUCCESS);
  EXPECT_NE(link.Handle(), old);
  const auto closes = port.CallsOf(Op::kClose);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].handle, old);
  EXPECT_EQ(port.calls().front().op, Op::kClose);
}

class ConnectTest : public test::LinkFixture {};

TEST_F(ConnectTest, FoundShowsScanThenDeviceFind) {
  port.ports = {kPort};
  port.displays[kPort] = FakeDisplay{};
  DeviceConfig config{};
  ASSERT_EQ(Connect(link, kPort, config), SUCCESS);
  EXPECT_TRUE(link.Available());
  EXPECT_THAT(progress.shown, ElementsAre(Pair(0, "Scan ttyUSB0"), Pair(100, "Device Find")));
  EXPECT_EQ(config.messageComplete, 1);
  const std::vector<std::string> t = port.Transcript();
  EXPECT_THAT(std::vector<std::string>(t.end() - 2, t.end()), ElementsAre("write 0C", "sleep 20"));
}

TEST_F(ConnectTest, PortWithoutDisplayIsNotFound) {
  port.ports = {kPort};
  DeviceConfig config{};
  EXPECT_EQ(Connect(link, kPort, config), DEVICE_NOT_FOUND);
  EXPECT_FALSE(link.IsOpen());
  EXPECT_THAT(progress.shown, ElementsAre(Pair(0, "Scan ttyUSB0"), Pair(100, "Device Not Found")));
  EXPECT_EQ(port.Sleeps().back(), 1000);
  EXPECT_EQ(port.OpenHandles(), 0u);
}

// Without a progress window the scan is the same scan: found and not found alike.
TEST_F(ConnectTest, WorksWithoutAProgressSink) {
  link.progress = nullptr;
  port.ports = {kPort};
  DeviceConfig config{};
  EXPECT_EQ(Connect(link, kPort, config), DEVICE_NOT_FOUND);
  EXPECT_EQ(port.Sleeps().back(), 1000);
  EXPECT_EQ(port.OpenHandles(), 0u);
  port.displays[kPort] = FakeDisplay{};
  EXPECT_EQ(Connect(link, kPort, config), SUCCESS);
  EXPECT_EQ(link.versionText, "PN:VFD2X20 V1.03");
  EXPECT_TRUE(progress.shown.empty());
}

TEST_F(ConnectTest, CloseClosesOnceAndForgetsTheLine) {
  Connected();
  link.Close();
  link.Close();
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(link.Handle(), kInvalidLink);
  EXPECT_THAT(port.Transcript(), ElementsAre("close"));
  EXPECT_EQ(port.OpenHandles(), 0u);
}

// A probe that fails on a port other than the one connected still leaves no stale line: the
// link never names a line that was closed.
TEST_F(ConnectTest, FailedConnectLeavesNoLine) {
  Connected();
  DeviceConfig config{};
  EXPECT_EQ(Connect(link, "ttyS9", config), DEVICE_NOT_FOUND);
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(port.OpenHandles(), 0u);
}

// A display that answers its probe but whose line breaks off before its settings are read is
// no display to work with: scan and connect alike say so, show no "Device Find" and hold no
// line.
TEST_F(ConnectTest, LineThatBreaksOffWhileTheSettingsAreReadHoldsNoDisplay) {
  struct Case {
    const char* name;
    std::function<Outcome(DeviceLink&, std::string&, DeviceConfig&)> find;
  };
  const Case cases[] = {
      {"connect", [](DeviceLink& l, std::string& p, DeviceConfig& c) { return Connect(l, p, c); }},
      {"scan", [](DeviceLink& l, std::string& p, DeviceConfig& c) { return AutoScan(l, p, c, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port.ports = {kPort};
    port.displays[kPort] = FakeDisplay{.lineSettings = "4800,n,8,1"};  // the first one tried
    port.writesFail = false;
    port.script = [&](const std::string&, const std::vector<uint8_t>& frame) {
      if (frame == BuildFrame(kCmdIdentityQuery)) port.writesFail = true;  // after its answer
      return std::optional<std::vector<uint8_t>>();
    };
    progress.shown.clear();
    std::string currentPort = kPort;
    DeviceConfig config{};
    const Outcome found = c.find(link, currentPort, config);
    EXPECT_EQ(found, DATA_NOT_READ);
    EXPECT_NE(found.detail.find("ttyUSB0"), std::string::npos) << found.detail;
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(port.OpenHandles(), 0u);
    EXPECT_THAT(progress.shown, ::testing::Not(::testing::Contains(Pair(100, "Device Find"))));
  }
}


// The tried-first setting where only the fake can put a display: at a parity and data-bit
// count that a pty does not carry, behind a port that refuses a setting.
class ExpectedFirstTest : public test::LinkFixture {
 protected:
  ExpectedFirstTest() { link.lineMemory = &memory; }
  test::TempFolder state;
  LineMemory memory{state.File("line-settings"), state.File("no-by-id")};
};

TEST_F(ExpectedFirstTest, AMissOrARefusalOfTheFirstTryLeavesTheOrderAsPrescribed) {
  struct Case {
    const char* name;
    const char* remembered;
    const char* refused;  // by this computer's port
    size_t identityQueries;   // each followed by its 200 ms
  };
  const Case cases[] = {
      {"moved to another parity", "4800,O,7,1", "", 5},
      {"refused by the port (nothing sent)", "38400,O,7,1", "38400,o,7,1", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLinkPort fresh;
    DeviceLink probe{fresh, fresh.sleeper()};
    probe.lineMemory = &memory;
    fresh.ports = {kPort};
    FakeDisplay display;
    display.lineSettings = "4800,E,7,1";
    fresh.displays[kPort] = display;
    fresh.refusedSettings = {c.refused};
    memory.Remember(kPort, c.remembered);

    ASSERT_EQ(ProbePort(probe, kPort), SUCCESS);
    EXPECT_EQ(fresh.Applied(),
              (std::vector<std::string>{"115200,n,8,1", c.remembered, "4800,N,8,1", "4800,N,7,1",
                                        "4800,E,8,1", "4800,E,7,1"}));
    EXPECT_EQ(memory.Recall(kPort), "4800,E,7,1");
    // The first try keeps the pacing of any other: 200 ms after its identity query.
    std::vector<int> sleeps = {150};
    sleeps.insert(sleeps.end(), c.identityQueries, 200);
    EXPECT_EQ(fresh.Sleeps(), sleeps);
  }
}

TEST_F(ExpectedFirstTest, AutoScanTriesFirstWhatEachPortRemembers) {
  port.ports = {"ttyS0", "ttyUSB0"};
  FakeDisplay display;
  display.lineSettings = "19200,O,7,1";
  port.displays["ttyUSB0"] = display;
  memory.Remember("ttyUSB0", "19200,O,7,1");
  std::string currentPort;
  DeviceConfig config{};

  ASSERT_EQ(AutoScan(link, currentPort, config, 2), SUCCESS);
  std::vector<std::string> applied = {"115200,n,8,1"};  // ttyS0: the prescribed order alone
  for (size_t i = 0; i < kProbeSettingsCount; ++i) applied.push_back(ProbeSettingsText(i));
  EXPECT_EQ(port.AppliedOn("ttyS0"), applied);
  EXPECT_EQ(port.AppliedOn("ttyUSB0"), (std::vector<std::string>{"115200,n,8,1", "19200,O,7,1"}));
  EXPECT_EQ(currentPort, "ttyUSB0");
}

// A caller that knows where the display went (a settings write, set-default) names the
// setting, and it goes before the remembered one.
TEST_F(ExpectedFirstTest, TheCallersSettingGoesBeforeTheRememberedOne) {
  FakeDisplay display;
  display.lineSettings = "9600,E,7,1";
  port.ports = {kPort};
  port.displays[kPort] = display;
  memory.Remember(kPort, "38400,N,8,1");
  DeviceConfig config{};
  ASSERT_EQ(Connect(link, kPort, config, "9600,e,7,1"), SUCCESS);
  EXPECT_EQ(port.Applied(), (std::vector<std::string>{"115200,n,8,1", "9600,E,7,1"}));
  EXPECT_EQ(memory.Recall(kPort), "9600,E,7,1");
}

}  // namespace
}  // namespace vfd
