// The Debian package of this build, unpacked into a scratch root as dpkg would install it:
// what it carries, its dependencies worked out from the binaries, its desktop entry,
// metadata and manual pages checked by their own tools, and the installed copies of
// vfdconfig and vfdsim configuring a display with the files of the installed data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace vfd::test {
namespace {

namespace fs = std::filesystem;

constexpr int kToolLimitMs = 60'000;
constexpr int kRunLimitMs = 120'000;
const std::string kAppId = VFD_APP_ID;

bool Contains(const std::string& text, const std::string& fragment) {
  return text.find(fragment) != std::string::npos;
}

// A tool found on PATH.
ProgramResult Tool(const std::vector<std::string>& args) {
  return RunProgram("/usr/bin/env", args, {}, kToolLimitMs);
}

fs::path ThePackage() {
  std::vector<fs::path> debs;
  for (const auto& entry : fs::directory_iterator(DEB_DIR)) {
    if (entry.path().extension() == ".deb") debs.push_back(entry.path());
  }
  EXPECT_EQ(debs.size(), 1u) << "in " << DEB_DIR;
  return debs.empty() ? fs::path() : debs.front();
}

class DebTest : public ProgramFixture {
 protected:
  // The package unpacked into the scratch folder, as dpkg would install it below /.
  void SetUp() override {
    ProgramFixture::SetUp();
    deb_ = ThePackage();
    ASSERT_FALSE(deb_.empty());
    const ProgramResult unpacked = Tool({"dpkg", "-x", deb_.string(), dir_.string()});
    ASSERT_EQ(unpacked.exitStatus, 0) << unpacked.err;
  }

  fs::path Installed(const std::string& path) const { return dir_ / "usr" / path; }
  std::string Program(const std::string& name) const { return Installed("bin/" + name).string(); }

  // The installed vfdconfig, headless, listing only `ports`, without a display server.
  ProgramResult RunInstalled(std::vector<std::string> switches, const std::string& ports) const {
    switches.insert(switches.begin(), "--headless");
    return RunProgram(Program("vfdconfig"), switches,
                      {{"VFDCONFIG_PORTS", ports},
                       {"VFDCONFIG_PORTS_ONLY", "1"},
                       {"QT_QPA_PLATFORM", ""},
                       {"DISPLAY", ""},
                       {"WAYLAND_DISPLAY", ""},
                       {"XDG_CACHE_HOME", (dir_ / "cache").string()}},
                      kRunLimitMs);
  }

  fs::path deb_;
};

TEST_F(DebTest, CarriesTheProgramsAndTheirFiles) {
  const std::string apps = "share/icons/hicolor/256x256/apps/";
  const std::vector<std::string> files = {
      "bin/vfdconfig",
      "bin/vfdsim",
      "share/applications/" + kAppId + ".desktop",
      "share/metainfo/" + kAppId + ".metainfo.xml",
      apps + kAppId + ".png",
      "share/man/man1/vfdconfig.1.gz",
      "share/man/man1/vfdsim.1.gz",
      "share/bash-completion/completions/vfdconfig",
      "share/bash-completion/completions/vfdsim",
  };
  for (const std::string& file : files) {
    EXPECT_TRUE(fs::is_regular_file(Installed(file))) << file;
  }
  for (const char* program : {"bin/vfdconfig", "bin/vfdsim"}) {
    EXPECT_NE(fs::status(Installed(program)).permissions() & fs::perms::others_exec,
              fs::perms::none)
        << program;
  }
  // res/ as the build made it: every text, list and generated picture.
  std::set<std::string> built, installed;
  for (const auto& e : fs::directory_iterator(BUILD_RES_DIR)) built.insert(e.path().filename());
  for (const auto& e : fs::directory_iterator(Installed("share/vfdconfig/res"))) {
    installed.insert(e.path().filename());
  }
  EXPECT_TRUE(built.contains("Config.ini") && built.contains("vfdconfig.png"));
  EXPECT_EQ(installed, built);
}

// The dependencies are dpkg-shlibdeps' work: nothing in the build names them.
TEST_F(DebTest, DependenciesAreWorkedOutFromTheBinaries) {
  const ProgramResult fields =
      Tool({"dpkg-deb", "--field", deb_.string(), "Package", "Version", "Depends"});
  ASSERT_EQ(fields.exitStatus, 0) << fields.err;
  EXPECT_TRUE(Contains(fields.out, "Package: vfdconfig\n")) << fields.out;
  EXPECT_TRUE(Contains(fields.out, std::string("Version: ") + VFD_VERSION_TEXT + "\n"));
  for (const char* library : {"libc6 (>=", "libqt6widgets6 (>=", "libqt6gui6 (>=",
                              "libqt6core6 (>=", "libstdc++6 (>="}) {
    EXPECT_TRUE(Contains(fields.out, library)) << library << " in " << fields.out;
  }
}

TEST_F(DebTest, DesktopEntryMetadataAndManualPagesPassTheirCheckers) {
  const ProgramResult desktop =
      Tool({"desktop-file-validate", Installed("share/applications/" + kAppId + ".desktop")});
  EXPECT_EQ(desktop.exitStatus, 0) << desktop.out << desktop.err;
  EXPECT_EQ(desktop.out + desktop.err, "");

  const ProgramResult metainfo =
      Tool({"appstreamcli", "validate", "--no-net", "--pedantic",
            Installed("share/metainfo/" + kAppId + ".metainfo.xml")});
  EXPECT_EQ(metainfo.exitStatus, 0) << metainfo.out << metainfo.err;

  for (const char* name : {"vfdconfig.1.gz", "vfdsim.1.gz"}) {
    const std::string page = Installed(std::string("share/man/man1/") + name);
    // Every formatter warning (undefined macros and strings, bad escapes) on standard error.
    const ProgramResult warnings = RunProgram(
        "/bin/sh", {"-c", "gzip -dc \"$1\" | groff -man -ww -z -Tutf8", "sh", page}, {},
        kToolLimitMs);
    EXPECT_EQ(warnings.exitStatus, 0) << name;
    EXPECT_EQ(warnings.err, "") << name;
    const ProgramResult man =
        RunProgram("/usr/bin/env", {"man", "--local-file", page}, {{"MANWIDTH", "80"}}, kToolLimitMs);
    EXPECT_EQ(man.exitStatus, 0) << name << man.err;
    for (const char* section : {"SYNOPSIS", "OPTIONS", "EXIT STATUS", "EXAMPLES"}) {
      EXPECT_TRUE(Contains(man.out, section)) << name << ": " << section;
    }
  }
}

TEST_F(DebTest, InstalledCopiesConfigureTheSimulatedDisplay) {
  for (const char* program : {"vfdconfig", "vfdsim"}) {
    const ProgramResult version = RunProgram(Program(program), {"--version"}, {}, kToolLimitMs);
    EXPECT_EQ(version.exitStatus, 0) << program;
    EXPECT_EQ(version.out, std::string(program) + " " + VFD_VERSION_TEXT + "\n");
  }

  StartDisplay(Program("vfdsim"));
  const std::string port = Port();
  const ProgramResult found = RunInstalled({"/a"}, port);
  EXPECT_EQ(found.exitStatus, 0) << found.out << found.err;
  EXPECT_TRUE(Contains(found.out, "\t Serial Port:" + port + "\n")) << found.out;

  // The example that the package carries: 19200 baud, message "WELCOME TO OUR STORE",
  // command type 1.
  const fs::path cfg = Installed("share/doc/vfdconfig/examples/welcome.cfg");
  const ProgramResult configured = RunInstalled({"/a", "/c:" + cfg.string(), "/v"}, port);
  EXPECT_EQ(configured.exitStatus, 0) << configured.out << configured.err;
  EXPECT_EQ(configured.out.rfind("[PASS!] PASS!\n", 0), 0u) << configured.out;

  const nlohmann::json settings = SavedSettings();
  EXPECT_EQ(settings.at("baudCode"), "2");
  EXPECT_EQ(settings.at("message"), "WELCOME TO OUR STORE");
  EXPECT_EQ(settings.at("commandType"), "1");
}

// The installed program has no res/ beside it: its texts come from share/vfdconfig/res.
TEST_F(DebTest, InstalledCopyReadsTheTextsOfTheInstalledDataFolder) {
  const fs::path config = Installed("share/vfdconfig/res/Config.ini");
  std::string text;
  {
    std::ifstream in(config, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string changed =
      std::regex_replace(text, std::regex("NOT_CONNECT=[^\r\n]*"),
                         "NOT_CONNECT=Installed texts: connect first");
  ASSERT_NE(changed, text);
  std::ofstream(config, std::ios::binary | std::ios::trunc) << changed;

  // /c without a display: the box of catalogue entry 4, in the installed text.
  const ProgramResult r = RunInstalled({"/c:" + (dir_ / "store.cfg").string(), "/q"}, "");
  EXPECT_TRUE(Contains(r.out, "[Error] Installed texts: connect first | No display is connected"))
      << r.out;
}

}  // namespace
}  // namespace vfd::test
