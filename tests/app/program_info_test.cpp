// SPDX-License-Identifier: GPL-3.0-or-later
// --help and --version of vfdconfig and vfdsim: what they print, and that vfdconfig answers
// them before anything starts: no display server needed, no switch carried out.
#include "app/program_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "program_run.h"

namespace vfd {
namespace {

namespace fs = std::filesystem;
using test::ProgramResult;
using test::RunProgram;

constexpr int kRunLimitMs = 60'000;
// Both the --version output and ProgramInfoText begin with this line: the program's name, the
// build's version text and a newline. The cases below match it only as a prefix.
const std::string kVersionLine = std::string("vfdconfig ") + VFD_VERSION_TEXT + "\n";

// Which text the arguments ask for, by its beginning; none when empty.
TEST(ProgramInfoTest, HelpOrVersionAnywhereFirstOneWins) {
  const std::string help = "Usage: vfdconfig ";
  struct Case {
    std::vector<std::string> args;
    std::string begins;
  };
  // Of --help, -h and --version, whichever comes first wins, wherever it stands among other
  // switches. A switch that merely contains the word (/c:--help), near spellings (--helpful,
  // -help) and another letter case (--Version) ask for nothing, as do no arguments at all.
  const Case cases[] = {
      {{"--help"}, help},
      {{"-h"}, help},
      {{"--version"}, kVersionLine},
      {{"--headless", "/a", "--version"}, kVersionLine},
      {{"--version", "--help"}, kVersionLine},
      {{"--help", "--version"}, help},
      {{}, ""},
      {{"--headless", "/a", "/v"}, ""},
      {{"/c:--help", "--helpful", "-help", "--Version"}, ""},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> text = ProgramInfoText(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    if (c.begins.empty()) {
      EXPECT_FALSE(text.has_value()) << shown;
    } else {
      ASSERT_TRUE(text.has_value()) << shown;
      // rfind with position 0 looks for a match only at the start, so a result of 0 means the text
      // begins with c.begins.
      EXPECT_EQ(text->rfind(c.begins, 0), 0u) << shown << ": " << *text;
    }
  }
}

// The programs without a display server: vfdconfig would abort if it started the window
// system.
ProgramResult RunWithoutScreen(const std::string& program, const std::vector<std::string>& args,
                               const std::string& ports = "") {
  // These variables are set to empty rather than removed: RunProgram's environment drops any
  // inherited entry with the same name and appends these. The port list is limited to `ports`,
  // which is empty unless a test passes a port.
  return RunProgram(program, args,
                    {{"QT_QPA_PLATFORM", ""},
                     {"DISPLAY", ""},
                     {"WAYLAND_DISPLAY", ""},
                     {"VFDCONFIG_PORTS", ports},
                     {"VFDCONFIG_PORTS_ONLY", "1"}},
                    kRunLimitMs);
}

TEST(ProgramInfoTest, BothProgramsAnswerHelpAndVersionOnStandardOutput) {
  struct Case {
    const char* program;
    const char* option;
    std::string begins;
  };
  const Case cases[] = {
      {VFDCONFIG_PATH, "--version", kVersionLine},
      {VFDCONFIG_PATH, "--help", "Usage: vfdconfig [--headless [--json] [--quiet]] [SWITCH]...\n"},
      {VFDSIM_PATH, "--version", std::string("vfdsim ") + VFD_VERSION_TEXT + "\n"},
      {VFDSIM_PATH, "--help", "Usage: vfdsim [options]\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = RunWithoutScreen(c.program, {c.option});
    EXPECT_EQ(r.exitStatus, 0) << c.program << " " << c.option << ": " << r.err;
    // Both answers must go to standard output alone, so any warning on standard error fails the
    // case.
    EXPECT_EQ(r.err, "") << c.program << " " << c.option;
    EXPECT_EQ(r.out.rfind(c.begins, 0), 0u) << c.program << " " << c.option << ": " << r.out;
  }
}

// The switches around --help are not carried out: the display keeps its settings.
TEST(ProgramInfoTest, HelpTouchesNoPort) {
  const fs::path dir = fs::temp_directory_path() / ("vfd_program_info_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path cfg = dir / "store.cfg";
  // A batch file that would change the display's message if /c were carried out. It stands before
  // --help on the command line to show that position does not matter.
  std::ofstream(cfg) << "010150480302010056\r\nmsg=HELP RAN A BATCH\r\nDL1=0\r\nDL2=0\r\n";
  {
    test::SimulatedDisplayProcess display(VFDSIM_PATH, (dir / "display.json").string(), {});
    ASSERT_EQ(display.PortName().rfind("pts/", 0), 0u);
    const ProgramResult r = RunWithoutScreen(
        VFDCONFIG_PATH, {"--headless", "/p:" + display.PortName(), "/c:" + cfg.string(), "--help"},
        display.PortName());
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out.rfind("Usage: vfdconfig", 0), 0u) << r.out;
    // The display writes its state file only when stopped, so it is stopped inside this block
    // before the file is read below.
    ASSERT_EQ(display.Stop(), 0);
  }
  const nlohmann::json state = nlohmann::json::parse(std::ifstream(dir / "display.json"));
  EXPECT_EQ(state.at("settings").at("baudCode"), "1");
  // The message is still 20 blanks, so the msg= line of the file never reached the display.
  EXPECT_EQ(state.at("settings").at("message"), std::string(20, ' '));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vfd
