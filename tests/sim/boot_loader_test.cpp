// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated boot loader fed with requests byte for byte, as they go on the wire.
#include "sim/boot_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/display_model.h"
#include "sim/display_state.h"
#include "sim/vfdsim_options.h"

namespace vfd::sim {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kGoAhead = 0x06;
const Bytes kEnterBoot = {0x18, 0xCB, 0x66, 0x72, 0x82};
const Bytes kSync = {0x40, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const Bytes kIdentity = {0x40, 0xF0, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
const Bytes kFlashId = {0xC0, 0xF1, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00};
const Bytes kFinalize = {0x40, 0xF9, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00};
const Bytes kApplicationIdentity = {0x02, 0xF5, 0x01, 0x00, 0x00};

Bytes Erase(uint16_t a) { return {0xC0, 0xF2, uint8_t(a), uint8_t(a >> 8), 0x01, 0x00, 0x03, 0x00}; }
Bytes Read(uint16_t a, uint16_t n) {
  return {0xC0, 0xF3, uint8_t(a), uint8_t(a >> 8), 0x00, 0x00, uint8_t(n), uint8_t(n >> 8)};
}
Bytes Program(uint16_t a, uint16_t n) {
  return {0x40, 0xF4, uint8_t(a), uint8_t(a >> 8), 0x00, 0x00, uint8_t(n), uint8_t(n >> 8)};
}
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

class BootLoaderTest : public ::testing::Test {
 protected:
  BootLoaderTest() : model(InBoot()) {}
  static DisplayState InBoot() {
    DisplayState s;
    s.bootMode = true;
    return s;
  }
  // Sends a program request the way the host does: the header and 8-byte pieces, each after
  // the go-ahead of the one before. Returns every answer byte.
  Bytes ProgramInPieces(uint16_t address, const Bytes& data) {
    Bytes answers = model.Feed(Program(address, static_cast<uint16_t>(data.size()))).answer;
    for (size_t i = 0; i < data.size(); i += 8) {
      const Bytes piece(data.begin() + i, data.begin() + std::min(data.size(), i + 8));
      const Bytes a = model.Feed(piece).answer;
      answers.insert(answers.end(), a.begin(), a.end());
    }
    return answers;
  }
  const std::vector<uint8_t>& Flash() { return model.State().flash; }

  DisplayModel model;
};

TEST_F(BootLoaderTest, EnteredFromTheApplicationItAnswersSyncIdentityAndFlashId) {
  DisplayModel app;
  EXPECT_EQ(app.Feed(kEnterBoot).answer, Bytes{0xAA});
  EXPECT_EQ(app.Feed(kSync).answer, Bytes{0xAA});
  EXPECT_EQ(app.Feed(kIdentity).answer, Text("ISP V1.00"));
  EXPECT_EQ(app.Feed(kFlashId).answer, (Bytes{0xDA, 0xB6}));
  app.SetFaults({.boot = {.wrongFlashId = true}});
  EXPECT_EQ(app.Feed(kFlashId).answer, (Bytes{0xDA, 0xB7}));
  // Noise and application frames are dropped until a request starts.
  EXPECT_EQ(app.Feed({0x00, 0x13, 0x02, 0xF5, 0x01, 0x00, 0x00, 0x40, 0xF0, 0, 0, 0, 0, 0, 0}).answer,
            Bytes{0xAA});
}

TEST_F(BootLoaderTest, EraseWipesPagesAndAnswersItsStatus) {
  EXPECT_EQ(model.Feed(Erase(0xFFFF)).answer, (Bytes{0x00, 0xF0, 0x00}));
  EXPECT_EQ(Flash()[0xFFFF], 0xFF);  // the marker is gone with the top page
  EXPECT_EQ(model.Feed(Erase(0x0000)).answer, (Bytes{0x02, 0x00, 0x00}));  // its own page
  EXPECT_EQ(Flash()[0x0000], 0x00);
  model.State().flash[0x3456] = 0x12;
  model.SetFaults({.boot = {.eraseFailsAtPage = 0x3000}});
  EXPECT_EQ(model.Feed(Erase(0x3000)).answer, (Bytes{0x01, 0x30, 0x00}));
  EXPECT_EQ(Flash()[0x3456], 0x12);
}

TEST_F(BootLoaderTest, ProgramTakesPiecesWithAGoAheadAfterEachButTheLast) {
  model.Feed(Erase(0x1000));
  Bytes data(20);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0x30 + i);
  EXPECT_EQ(ProgramInPieces(0x1000, data), (Bytes{kGoAhead, kGoAhead, kGoAhead}));
  EXPECT_TRUE(std::equal(data.begin(), data.end(), Flash().begin() + 0x1000));
  EXPECT_EQ(model.Feed(Read(0x1000, 20)).answer, data);
  // Programming clears bits only: without an erase, 0x0F over 0x30 leaves 0x00.
  EXPECT_EQ(ProgramInPieces(0x1000, {0x0F}), Bytes{kGoAhead});
  EXPECT_EQ(Flash()[0x1000], 0x00);
  // The boot loader keeps its own 4 KiB.
  ProgramInPieces(0x0FF8, Bytes(16, 0x00));
  EXPECT_EQ(Flash()[0x0FF8], 0x00);
  EXPECT_EQ(Flash()[0x1007], 0x00);
}

TEST_F(BootLoaderTest, FaultsOfTheProgrammingSession) {
  model.Feed(Erase(0x2000));
  model.SetFaults({.boot = {.corruptReadAt = 0x2001}});
  ProgramInPieces(0x2000, {0x12, 0x34, 0x56});
  EXPECT_EQ(model.Feed(Read(0x2000, 3)).answer, (Bytes{0x12, 0xFF, 0x56}));

  DisplayModel stops(InBoot(), {.boot = {.goAheadStopsAfter = 2}});
  EXPECT_EQ(stops.Feed(Program(0x1000, 32)).answer, Bytes{kGoAhead});
  EXPECT_EQ(stops.Feed(Bytes(8, 0)).answer, Bytes{kGoAhead});
  EXPECT_TRUE(stops.Feed(Bytes(8, 0)).answer.empty());
  EXPECT_EQ(stops.Feed(kSync).answer, Bytes{});  // still in the data stage: taken as data
  stops.FrameGapElapsed();                       // the host gave up: the request is dropped
  EXPECT_EQ(stops.Feed(kSync).answer, Bytes{0xAA});

  DisplayModel vanishes(InBoot(), {.boot = {.vanishesAfter = 1}});
  EXPECT_EQ(vanishes.Feed(Program(0x1000, 32)).answer, Bytes{kGoAhead});
  EXPECT_TRUE(vanishes.Feed(Bytes(8, 0)).answer.empty());
  vanishes.FrameGapElapsed();
  EXPECT_TRUE(vanishes.Feed(kSync).answer.empty());
}

// The switch is taken (the application answers AA and is gone), but the boot loader behind
// it says nothing to any request.
TEST_F(BootLoaderTest, SilentBootLoaderTakesTheSwitchAndAnswersNothing) {
  DisplayModel app({}, {.boot = {.silent = true}});
  EXPECT_EQ(app.Feed(kEnterBoot).answer, Bytes{0xAA});
  EXPECT_TRUE(app.State().bootMode);
  for (const Bytes& request : {kSync, kIdentity, kFlashId, Erase(0x1000), Read(0x1000, 4)}) {
    EXPECT_TRUE(app.Feed(request).answer.empty());
  }
}

// Every byte programs as asked but the marker's: FFFF stays erased, and the display stays in
// its boot loader after the finalize request.
TEST_F(BootLoaderTest, MarkerThatFailsLeavesTheDisplayInItsBootLoader) {
  model.SetFaults({.boot = {.markerFails = true}});
  model.Feed(Erase(0xF000));
  EXPECT_EQ(ProgramInPieces(0xFFF8, Bytes(8, 0x55)), Bytes{kGoAhead});
  EXPECT_EQ(Flash()[0xFFFE], 0x55);
  EXPECT_EQ(Flash()[0xFFFF], 0xFF);
  model.Feed(kFinalize);
  EXPECT_TRUE(model.State().bootMode);
}

TEST_F(BootLoaderTest, FinalizeStartsTheApplicationOnlyWithTheMarker) {
  model.Feed(Erase(0xFFFF));
  const FeedResult stays = model.Feed(kFinalize);
  EXPECT_EQ(stays.effects, std::vector<Effect>{Effect::kRestarted});
  EXPECT_TRUE(model.State().bootMode);

  model.Feed(Erase(0x1000));
  ProgramInPieces(0x1100, Text("PN:7QXWT-V2.00-TEST1"));
  ProgramInPieces(0xFFFF, {0x55});
  // Finalize and the application's identity query in one read: the boot loader takes only
  // its own bytes.
  const FeedResult left = model.Feed([] {
    Bytes b = kFinalize;
    b.insert(b.end(), kApplicationIdentity.begin(), kApplicationIdentity.end());
    return b;
  }());
  EXPECT_FALSE(model.State().bootMode);
  EXPECT_EQ(model.State().firmwareText, "7QXWT-V2.00-TEST1");
  EXPECT_EQ(left.answer, Text("PN:7QXWT-V2.00-TEST1"));
}

TEST(BootLoaderPowerTest, MarkerDecidesAtPowerOnAndFlashFileRoundTrips) {
  DisplayState s;
  PowerOn(s);
  EXPECT_FALSE(s.bootMode);
  s.flash[0xFFFF] = 0xFF;
  PowerOn(s);
  EXPECT_TRUE(s.bootMode);

  const std::string path = std::filesystem::temp_directory_path() /
                           ("vfdsim-flash-" + std::to_string(::getpid()));
  s.flash[0x1234] = 0x42;
  std::string error;
  ASSERT_TRUE(SaveFlashFile(path, s, error)) << error;
  DisplayState loaded;
  ASSERT_TRUE(LoadFlashFile(path, loaded, error)) << error;
  EXPECT_EQ(loaded.flash, s.flash);
  std::ofstream(path, std::ios::binary) << "short";
  EXPECT_FALSE(LoadFlashFile(path, loaded, error));
  EXPECT_NE(error.find(path), std::string::npos);
  EXPECT_EQ(loaded.flash, s.flash);
  std::filesystem::remove(path);
  EXPECT_EQ(FlashPathBeside("a/state.json"), "a/state.json.flash");
}

TEST(BootLoaderOptionsTest, FaultsFromTheCommandLine) {
  VfdsimOptions o;
  std::string error;
  ASSERT_TRUE(ParseVfdsimOptions({"--fault", "flash-id", "--fault", "erase-fail=0x3456",
                                  "--fault=corrupt-read=0x1234", "--fault", "go-ahead-stops=600",
                                  "--fault", "vanish=7", "--fault", "boot-silent", "--fault",
                                  "marker-fail"},
                                 o, error))
      << error;
  EXPECT_TRUE(o.faults.boot.silent);
  EXPECT_TRUE(o.faults.boot.markerFails);
  EXPECT_TRUE(o.faults.boot.wrongFlashId);
  EXPECT_EQ(o.faults.boot.eraseFailsAtPage, 0x3000u);
  EXPECT_EQ(o.faults.boot.corruptReadAt, 0x1234u);
  EXPECT_EQ(o.faults.boot.goAheadStopsAfter, 600u);
  EXPECT_EQ(o.faults.boot.vanishesAfter, 7u);
  for (const char* bad : {"erase-fail=0x10000", "corrupt-read=", "vanish=x", "go-ahead-stops",
                          "boot-silent=1", "marker-fail=0xFFFF"}) {
    VfdsimOptions other;
    EXPECT_FALSE(ParseVfdsimOptions({"--fault", bad}, other, error)) << bad;
  }
}

}  // namespace
}  // namespace vfd::sim
