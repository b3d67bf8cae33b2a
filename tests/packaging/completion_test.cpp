// SPDX-License-Identifier: GPL-3.0-or-later
// The shell completion of vfdconfig and vfdsim, run in bash as bash runs it: the line and the
// cursor in COMP_LINE and COMP_POINT, bash's default word breaks (which split /c:store.cfg
// at the colon), and the replies that bash would put in place of the broken-off word.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "program_run.h"

namespace vfd::test {
namespace {

namespace fs = std::filesystem;

constexpr int kBashLimitMs = 20'000;

// Sources the completion in folder $1, completes the line $2 with the function of its first
// word and prints the replies one a line, sorted (bash sorts them before it shows them).
const std::string kComplete = R"(
cd "$1" || exit 9
source ")" COMPLETION_PATH R"(" || exit 9
COMP_LINE=$2
COMP_POINT=${#COMP_LINE}
read -r program _ <<<"$2"
"_$program"
for reply in "${COMPREPLY[@]}"; do printf '%s\n' "$reply"; done | LC_ALL=C sort
)";

struct Case {
  const char* line;
  const char* replies;  // one a line, sorted
};

class CompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vfd_completion_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "shop");
    for (const char* name : {"store.cfg", "OLD.CFG", "notes.txt", "new.ebin", "plain.bin",
                             "font.luf", "state.json", "logo.BMP", "mark.png"}) {
      std::ofstream(dir_ / name) << "x";
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Check(const Case& c) const {
    const ProgramResult r =
        RunProgram("/bin/bash", {"-c", kComplete, "bash", dir_.string(), c.line},
                   {{"VFDCONFIG_PORTS", "pts/4,pts/12"}, {"VFDCONFIG_PORTS_ONLY", "1"}},
                   kBashLimitMs);
    EXPECT_EQ(r.exitStatus, 0) << c.line << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.line;
    EXPECT_EQ(r.out, c.replies) << c.line;
  }

  fs::path dir_;
};

TEST_F(CompletionTest, SwitchesAndTheirValues) {
  const Case cases[] = {
      {"vfdconfig /", "/a\n/c:\n/f:\n/l:\n/p:\n/q\n/u:\n/v\n/v:\n"},
      {"vfdconfig /c", "/c:\n"},
      {"vfdconfig --h", "--headless\n--help\n"},
      {"vfdconfig --headless --j", "--json\n"},
      {"vfdconfig --headless --q", "--quiet\n"},
      // After the colon bash replaces only the value.
      {"vfdconfig /c:", "OLD.CFG\nshop/\nstore.cfg\n"},
      {"vfdconfig /c:st", "store.cfg\n"},
      {"vfdconfig /c=st", "store.cfg\n"},  // any separator; '=' breaks words too
      {"vfdconfig /v", "/v\n/v:\n"},
      {"vfdconfig /v:", "OLD.CFG\nshop/\nstore.cfg\n"},  // the settings file to compare with
      {"vfdconfig /u:", "new.ebin\nshop/\n"},
      {"vfdconfig /f:", "font.luf\nshop/\n"},
      {"vfdconfig /l:", "logo.BMP\nmark.png\nshop/\n"},
      {"vfdconfig /p:", "pts/12\npts/4\n"},
      {"vfdconfig /p:pts/1", "pts/12\n"},
      {"vfdconfig --headless /a /c:store.cfg /", "/a\n/c:\n/f:\n/l:\n/p:\n/q\n/u:\n/v\n/v:\n"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(CompletionTest, SimulatedDisplayOptionsAndTheirValues) {
  const Case cases[] = {
      {"vfdsim --st", "--state\n--stdin-eof\n"},
      {"vfdsim --baud ", "19200\n38400\n4800\n9600\n"},
      {"vfdsim --fault s", "short-defaults\nshort-message\nsilent\nsplit-answers\n"},
      {"vfdsim --fault v", "vanish-after-line-change\nvanish=\n"},
      {"vfdsim --w", "--window\n"},
      {"vfdsim --state ", "shop/\nstate.json\n"},
      {"vfdsim --message ", ""},  // free text: nothing offered
  };
  for (const Case& c : cases) Check(c);
}

// What a program's --help lists, as the completion offers it: every line's option or switch
// ("/p:PORT" as "/p:"), every fault ("erase-fail=ADDR" as "erase-fail=").
std::set<std::string> ListedInHelp(const char* program, const std::regex& entry) {
  const ProgramResult r = RunProgram(program, {"--help"}, {}, kBashLimitMs);
  EXPECT_EQ(r.exitStatus, 0) << program;
  std::set<std::string> listed;
  std::istringstream lines(r.out);
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_search(line, m, entry)) continue;
    listed.insert(m[1].str() + (m[2].length() > 0 ? m[2].str().substr(0, 1) : ""));
  }
  return listed;
}

std::set<std::string> Replies(const std::string& text) {
  std::set<std::string> replies;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) replies.insert(line);
  return replies;
}

// A switch, option or fault added to a program is offered by the completion too.
TEST_F(CompletionTest, EverySwitchOptionAndFaultOfTheHelpIsOffered) {
  struct Listing {
    const char* program;
    std::regex entry;  // group 1: the word; group 2: its value's separator and name
    const char* line;  // the line whose completion offers them
  };
  const Listing listings[] = {
      {VFDCONFIG_PATH, std::regex(R"(^  (?:-h, )?(--[a-z-]+|/[a-z])(:[A-Z]+)?( |$))"),
       "vfdconfig "},
      {VFDSIM_PATH, std::regex(R"(^  (--(?!fault)[a-z-]+)()( |$))"), "vfdsim "},
      {VFDSIM_PATH, std::regex(R"(^  --fault ([a-z-]+)(=[A-Z]+)?( |$))"), "vfdsim --fault "},
  };
  for (const Listing& l : listings) {
    SCOPED_TRACE(l.line);
    const std::set<std::string> listed = ListedInHelp(l.program, l.entry);
    EXPECT_FALSE(listed.empty()) << "the help's entries were not recognised";
    const ProgramResult r =
        RunProgram("/bin/bash", {"-c", kComplete, "bash", dir_.string(), l.line}, {}, kBashLimitMs);
    const std::set<std::string> offered = Replies(r.out);
    for (const std::string& word : listed) EXPECT_TRUE(offered.contains(word)) << word;
  }
}

}  // namespace
}  // namespace vfd::test
