// SPDX-License-Identifier: GPL-3.0-or-later
// The real vfdconfig stopped by a signal at a known point of its run (a progress line on its
// standard error) against the real vfdsim on a pty: the message, the exit status, what the
// display holds afterwards; and the progress lines themselves over a pipe.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "batch_texts.h"
#include "program_run.h"

namespace vfd::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kRunLimitMs = 120'000;

// Every cell lit in the same pattern; a fresh display holds blank glyphs.
constexpr char kLitGlyph[] = "3c3c3c3c3c";
constexpr char kBlankGlyph[] = "0000000000";


// Sends signal once, as soon as standard error holds trigger.
std::function<void(pid_t, const std::string&)> SignalAt(const std::string& trigger, int signal) {
  auto sent = std::make_shared<bool>(false);
  return [=](pid_t pid, const std::string& err) {
    if (*sent || !Contains(err, trigger)) return;
    *sent = true;
    ::kill(pid, signal);
  };
}

class SignalRunTest : public ProgramFixture {
 protected:
  std::string WriteFile(const std::string& name, const std::string& content) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  std::string LitFontFile() {
    std::string text;
    for (int code = 0x20; code <= 0xFF; ++code) {
      char line[64];
      std::snprintf(line, sizeof line, "0x%02x,0x3c,0x3c,0x3c,0x3c,0x3c\r\n", code);
      text += line;
    }
    return WriteFile("shop.luf", text);
  }

  fs::path FontWorkingCopy() const { return dir_ / "cache" / "vfdconfig" / "Font.tmp"; }

  void KeepUnsavedFontEdits() {
    fs::create_directories(FontWorkingCopy().parent_path());
    fs::permissions(FontWorkingCopy().parent_path(), fs::perms::owner_all);
    std::ofstream(FontWorkingCopy()) << "unsaved edits of an earlier run";
  }

  // An image and its container made by the project's own tool.
  std::string MakeFirmware() {
    const std::string bin = (dir_ / "new.bin").string();
    const ProgramResult made = RunProgram(VFD_EXAMPLE_FIRMWARE_PATH, {bin}, {}, kRunLimitMs);
    EXPECT_EQ(made.exitStatus, 0) << made.err;
    return (dir_ / "new.ebin").string();
  }

  ProgramResult Run(std::vector<std::string> args,
                    const std::function<void(pid_t, const std::string&)>& watch) {
    args.insert(args.begin(), "--headless");
    return RunProgramWatching(VFDCONFIG_PATH, args,
                              {{"VFDCONFIG_PORTS", Port()},
                               {"VFDCONFIG_PORTS_ONLY", "1"},
                               {"XDG_CACHE_HOME", (dir_ / "cache").string()},
                               {"XDG_STATE_HOME", (dir_ / "state").string()},
                               {"QT_QPA_PLATFORM", ""},
                               {"DISPLAY", ""},
                               {"WAYLAND_DISPLAY", ""}},
                              kRunLimitMs, watch);
  }

  json SavedState() {
    EXPECT_EQ(display_->Stop(), 0);
    return json::parse(std::ifstream(StatePath()));
  }
};

// A font transfer stops after the character on the wire: the display holds the first
// characters, not the last; the unsaved edits stay; /v after it is not carried out.
TEST_F(SignalRunTest, FontTransferStopsAfterTheFrameOnTheWire) {
  StartDisplay(VFDSIM_PATH);
  KeepUnsavedFontEdits();
  const std::string luf = LitFontFile();
  const ProgramResult r =
      Run({"/p:" + Port(), "/f:" + luf, "/v"}, SignalAt("/f:" + luf + "  Writing...", SIGINT));

  EXPECT_EQ(r.exitStatus, 130) << r.out << r.err;
  EXPECT_TRUE(Contains(r.err, "vfdconfig: SIGINT: stopping /f:" + luf +
                                  " after the frame on the wire.\n"))
      << r.err;
  EXPECT_TRUE(Contains(r.err, "vfdconfig: /f:" + luf + " stopped: stopped on request after "
                                                         "character 0x"))
      << r.err;
  EXPECT_FALSE(Contains(r.out, "PASS")) << r.out;
  EXPECT_TRUE(fs::exists(FontWorkingCopy()));
  const auto glyphs = SavedState().at("font").at("glyphs").get<std::vector<std::string>>();
  ASSERT_EQ(glyphs.size(), 224u);
  EXPECT_EQ(glyphs.front(), kLitGlyph);
  EXPECT_EQ(glyphs.back(), kBlankGlyph);
}

// A signal during a step that ends on its own: the step ends, nothing after it is carried out
// (the settings file is not written), the JSON document is still printed and names the signal.
TEST_F(SignalRunTest, BetweenStepsTheRunStopsAndStillPrintsItsDocument) {
  const struct {
    int signal;
    const char* name;
  } cases[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
  for (const auto& c : cases) {
    StartDisplay(VFDSIM_PATH, {"--pace"});  // a connect that lasts more than a second
    const std::string cfg = WriteFile("store.cfg", kStoreCfg);
    const ProgramResult r =
        Run({"--json", "/p:" + Port(), "/c:" + cfg, "/v"}, SignalAt("/p:" + Port() + "  ", c.signal));

    EXPECT_EQ(r.exitStatus, 128 + c.signal) << c.name << r.err;
    EXPECT_TRUE(Contains(r.err, std::string("vfdconfig: ") + c.name + ": stopping when /p:" +
                                    Port() + " has ended.\n"))
        << r.err;
    const json document = json::parse(r.out);
    EXPECT_EQ(document.at("stoppedBy"), c.name);
    EXPECT_EQ(document.at("exitStatus"), 128 + c.signal);
    ASSERT_EQ(document.at("steps").size(), 1u) << r.out;
    EXPECT_EQ(document.at("steps")[0].at("switch"), "/p:" + Port());
    EXPECT_EQ(document.at("steps")[0].at("interrupted"), false);
    const json settings = SavedState().at("settings");
    EXPECT_EQ(settings.at("message"), std::string(20, ' ')) << c.name;
    EXPECT_EQ(settings.at("baudCode"), "1") << c.name;
  }
}

// The first signal lets the update finish; a second one stops it after the current block,
// with the display in its boot loader and the command that finishes the update printed.
TEST_F(SignalRunTest, FirmwareUpdateFinishesOnOneSignalAndStopsOnTwo) {
  const struct {
    bool twice;
    int exitStatus;
    bool bootMode;
  } cases[] = {{false, 130, false}, {true, 130, true}};
  for (const auto& c : cases) {
    StartDisplay(VFDSIM_PATH, {"--pace"});
    const std::string ebin = MakeFirmware();
    const auto first = SignalAt("/u:" + ebin + "  Program Flash", SIGINT);
    const auto second = SignalAt("a second signal stops it", SIGINT);
    const ProgramResult r =
        Run({"/p:" + Port(), "/u:" + ebin, "/v"}, [&](pid_t pid, const std::string& err) {
          first(pid, err);
          if (c.twice) second(pid, err);
        });

    EXPECT_EQ(r.exitStatus, c.exitStatus) << r.out << r.err;
    EXPECT_TRUE(Contains(r.err, "vfdconfig: SIGINT: the firmware update goes on to its end"))
        << r.err;
    EXPECT_FALSE(Contains(r.out, "PASS")) << r.out;  // /v is not carried out
    const std::string finish = "vfdconfig --headless /p:" + Port() + " /u:" + ebin;
    EXPECT_EQ(Contains(r.err, finish), c.twice) << r.err;
    EXPECT_EQ(SavedState().at("bootMode"), c.bootMode) << c.twice;
  }
}

// Over a pipe: a plain line each tenth of the font transfer, in order.
TEST_F(SignalRunTest, PlainProgressEveryTenth) {
  StartDisplay(VFDSIM_PATH);
  const std::string luf = LitFontFile();
  const ProgramResult r = Run({"/p:" + Port(), "/f:" + luf}, {});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  const std::regex line("^/f:.*  Writing\\.\\.\\.  ([0-9]+)%  [0-9]+:[0-9]{2} elapsed.*$");
  std::istringstream lines(r.err);
  std::vector<int> tenths;
  for (std::string text; std::getline(lines, text);) {
    std::smatch m;
    if (std::regex_match(text, m, line)) tenths.push_back(std::stoi(m[1]) / 10);
  }
  ASSERT_GE(tenths.size(), 5u) << r.err;  // a transfer of many seconds shows its way
  for (size_t i = 1; i < tenths.size(); ++i) EXPECT_LT(tenths[i - 1], tenths[i]) << r.err;
  EXPECT_EQ(r.err.find('\r'), std::string::npos);
}

// A connect at the display's own pace lasts more than a second and shows its progress (the
// signal tests above wait for that line); --quiet leaves standard error without it.
TEST_F(SignalRunTest, QuietShowsNoProgress) {
  StartDisplay(VFDSIM_PATH, {"--pace"});
  const ProgramResult r = Run({"--quiet", "/p:" + Port()}, {});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "Serial Port:" + Port())) << r.out;
  EXPECT_FALSE(Contains(r.err, "elapsed")) << r.err;
}

}  // namespace
}  // namespace vfd::test
