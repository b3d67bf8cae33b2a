// The Debian package of this build, unpacked into a scratch root as dpkg would install it:
// what it carries, its dependencies worked out from the binaries, its desktop entry,
// metadata and manual pages checked by their own tools, its copyright, changelog and
// examples, and the installed copies of vfdconfig and vfdsim configuring a display with the
// files of the installed data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "font/font_file.h"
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

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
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
      std::string(VFD_PRIVATE_LIBDIR) + "/libvfdconfig-window.so",
      std::string(VFD_PRIVATE_LIBDIR) + "/libvfdconfig-picture.so",
      "share/applications/" + kAppId + ".desktop",
      "share/metainfo/" + kAppId + ".metainfo.xml",
      apps + kAppId + ".png",
      "share/man/man1/vfdconfig.1.gz",
      "share/man/man1/vfdsim.1.gz",
      "share/bash-completion/completions/vfdconfig",
      "share/bash-completion/completions/vfdsim",
      "share/doc/vfdconfig/copyright",
      "share/doc/vfdconfig/changelog.gz",
      "share/doc/vfdconfig/examples/welcome.cfg",
      "share/doc/vfdconfig/examples/currency-and-boxes.luf",
      "share/doc/vfdconfig/examples/logo-240x64.bmp",
      "share/doc/vfdconfig/examples/ansible/configure-tills.yml",
      "share/doc/vfdconfig/examples/ansible/tills.ini.example",
      "share/doc/vfdconfig/examples/ansible/README.md",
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
  // The found line, then the verdict.
  EXPECT_EQ(configured.out.rfind("found the display on " + port, 0), 0u) << configured.out;
  EXPECT_TRUE(Contains(configured.out, "\nPASS!\n")) << configured.out;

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

  // /c without a display: the box of catalogue entry 4, in the installed text, on standard
  // error. (The file must be there: a missing one ends the run before any step.)
  const fs::path cfg = dir_ / "store.cfg";
  std::ofstream(cfg, std::ios::binary) << "010150480302010056\r\nmsg=X\r\n";
  const ProgramResult r = RunInstalled({"/c:" + cfg.string(), "/q"}, "");
  EXPECT_TRUE(Contains(r.err, "[Error] Installed texts: connect first | No display is connected"))
      << r.err;
}

// The installed program loads the picture decoder from the installed private library folder:
// the example logo reaches a display that draws one.
TEST_F(DebTest, InstalledCopySendsTheExampleLogo) {
  StartDisplay(Program("vfdsim"), {"--firmware", "7QXKRT0 V8.00"});
  const fs::path logo = Installed("share/doc/vfdconfig/examples/logo-240x64.bmp");
  const ProgramResult r = RunInstalled({"/p:" + Port(), "/l:" + logo.string(), "/q"}, Port());
  EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
  // The only result of the run: where the display was found.
  EXPECT_EQ(r.out.rfind("found the display on " + Port() + " at ", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
  EXPECT_EQ(display_->Stop(), 0);
  const nlohmann::json state = nlohmann::json::parse(std::ifstream(StatePath()));
  bool lit = false;
  for (const std::string page : state.at("logo")) {
    lit = lit || page.find_first_not_of('0') != std::string::npos;
  }
  EXPECT_TRUE(lit) << "the display holds no logo";
}

// Debian's rules for what a package carries: a machine-readable copyright file naming the
// licence, the changelog, and manual pages compressed with gzip -9n (no name, no time stamp:
// two builds give the same bytes).
TEST_F(DebTest, CopyrightChangelogAndManualPagesFollowDebianPolicy) {
  const std::string copyright = FileText(Installed("share/doc/vfdconfig/copyright"));
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u)
      << copyright;
  EXPECT_TRUE(Contains(copyright, "\nLicense: GPL-3.0-or-later\n")) << copyright;
  EXPECT_TRUE(Contains(copyright, "/usr/share/common-licenses/GPL-3")) << copyright;

  const ProgramResult changelog = RunProgram(
      "/bin/sh", {"-c", "gzip -dc \"$1\" | head -n 1", "sh",
                  Installed("share/doc/vfdconfig/changelog.gz").string()},
      {}, kToolLimitMs);
  EXPECT_EQ(changelog.out.rfind(std::string("vfdconfig (") + VFD_VERSION_TEXT + ") ", 0), 0u)
      << changelog.out;

  for (const char* name : {"vfdconfig.1.gz", "vfdsim.1.gz", "changelog.gz"}) {
    const fs::path file = std::string(name) == "changelog.gz"
                              ? Installed("share/doc/vfdconfig/changelog.gz")
                              : Installed(std::string("share/man/man1/") + name);
    const std::string bytes = FileText(file);
    ASSERT_GE(bytes.size(), 10u) << name;
    // ID1 ID2 CM, then FLG (0x08: an original file name follows), MTIME (4 bytes), XFL
    // (2: the slowest, best compression) and OS.
    EXPECT_EQ(bytes.substr(0, 3), "\x1f\x8b\x08") << name;
    EXPECT_EQ(static_cast<uint8_t>(bytes[3]) & 0x08, 0) << name << ": a file name is stored";
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << name << ": a time stamp is stored";
    EXPECT_EQ(static_cast<uint8_t>(bytes[8]), 2) << name << ": not compressed with -9";
  }
}

// The AppStream release is dated from the changelog's entry of the same version, never from
// the day of the build.
TEST_F(DebTest, MetadataReleaseIsTheChangelogsRelease) {
  const ProgramResult stamp =
      Tool({"dpkg-parsechangelog", "-l", CHANGELOG_PATH, "-S", "Timestamp"});
  ASSERT_EQ(stamp.exitStatus, 0) << stamp.err;
  const std::time_t seconds = std::stoll(stamp.out);
  std::tm day{};
  gmtime_r(&seconds, &day);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &day);

  const std::string metainfo = FileText(Installed("share/metainfo/" + kAppId + ".metainfo.xml"));
  EXPECT_TRUE(Contains(metainfo, std::string("<release version=\"") + VFD_VERSION_TEXT +
                                     "\" date=\"" + date + "\"/>"))
      << date << " in " << metainfo;
}

// The examples are the build's own: the font file loads with the program's font-file code,
// the logo is a 240 x 64 picture.
TEST_F(DebTest, ExamplesAreTheBuildsOwnAndLoad) {
  const fs::path examples = Installed("share/doc/vfdconfig/examples");
  EXPECT_EQ(FileText(examples / "currency-and-boxes.luf"), FileText(EXAMPLE_FONT_PATH));
  EXPECT_EQ(FileText(examples / "logo-240x64.bmp"), FileText(EXAMPLE_LOGO_PATH));

  FontTable font;
  const Outcome loaded = LoadFontFile((examples / "currency-and-boxes.luf").string(), font);
  EXPECT_TRUE(loaded.Ok()) << loaded;

  const std::string bmp = FileText(examples / "logo-240x64.bmp");
  ASSERT_GE(bmp.size(), 26u);
  auto little = [&](size_t at) {
    return uint32_t(uint8_t(bmp[at])) | uint32_t(uint8_t(bmp[at + 1])) << 8 |
           uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 3])) << 24;
  };
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(little(2), bmp.size());
  EXPECT_EQ(little(18), 240u);  // width
  EXPECT_EQ(little(22), 64u);   // height
}

}  // namespace
}  // namespace vfd::test
