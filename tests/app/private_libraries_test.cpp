// vfdconfig links no GUI toolkit: a run without a screen maps no Qt library unless it must
// read a picture (/l), and then only the picture decoder's; the window's library is loaded
// when the window opens. A missing or broken library is named, with a failing exit status,
// never a crash. The loader's own record (LD_DEBUG=files) says what the process mapped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace vfd::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRunLimitMs = 120'000;
constexpr char kGraphicFirmware[] = "7QXKRT0 V8.00";  // a display that draws a logo

bool Contains(const std::string& text, const std::string& fragment) {
  return text.find(fragment) != std::string::npos;
}

// Whether the display's saved state holds a logo with any dot lit.
bool LogoLit(const nlohmann::json& state) {
  for (const std::string page : state.at("logo")) {
    if (page.find_first_not_of('0') != std::string::npos) return true;
  }
  return false;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PrivateLibrariesTest : public ProgramFixture {
 protected:
  // The environment of a run: only `ports` listed, the window on the offscreen platform, no
  // display server, the caches in the scratch folder.
  std::map<std::string, std::string> Environment(const std::string& ports) const {
    return {{"VFDCONFIG_PORTS", ports},
            {"VFDCONFIG_PORTS_ONLY", "1"},
            {"VFDCONFIG_NO_MEMORY", "1"},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"DISPLAY", ""},
            {"WAYLAND_DISPLAY", ""},
            {"XDG_CACHE_HOME", (dir_ / "cache").string()},
            {"XDG_STATE_HOME", (dir_ / "state").string()}};
  }

  ProgramResult Run(const std::string& program, const std::vector<std::string>& args,
                    const std::string& ports = "") const {
    return RunProgram(program, args, Environment(ports), kRunLimitMs);
  }

  // The built vfdconfig, and every shared object the process mapped, as the loader names them.
  ProgramResult RunMapped(const std::vector<std::string>& args, const std::string& ports,
                          std::string& mapped) const {
    const fs::path record = dir_ / "loaded";
    fs::create_directories(record);
    std::map<std::string, std::string> env = Environment(ports);
    env["LD_DEBUG"] = "files";
    env["LD_DEBUG_OUTPUT"] = (record / "run").string();
    ProgramResult r = RunProgram(VFDCONFIG_PATH, args, env, kRunLimitMs);
    mapped.clear();
    for (const auto& entry : fs::directory_iterator(record)) mapped += FileText(entry.path());
    fs::remove_all(record);
    return r;
  }

  // A copy of vfdconfig alone in a folder of its own, with the build's texts beside it and,
  // under the window library's name, `windowLibrary` when given.
  std::string LoneProgram(const std::string& windowLibrary = "") const {
    const fs::path folder = dir_ / "lone";
    fs::create_directories(folder);
    fs::copy_file(VFDCONFIG_PATH, folder / "vfdconfig");
    fs::create_directory_symlink(fs::path(VFDCONFIG_PATH).parent_path() / "res", folder / "res");
    if (!windowLibrary.empty()) {
      std::ofstream(folder / "libvfdconfig-window.so", std::ios::binary) << windowLibrary;
    }
    return (folder / "vfdconfig").string();
  }
};

// The program's own dynamic section: no Qt library among what it needs.
TEST_F(PrivateLibrariesTest, ProgramNeedsNoQtLibrary) {
  const ProgramResult dynamic =
      RunProgram("/usr/bin/env", {"readelf", "--dynamic", VFDCONFIG_PATH}, {}, kRunLimitMs);
  ASSERT_EQ(dynamic.exitStatus, 0) << dynamic.err;
  EXPECT_TRUE(Contains(dynamic.out, "(NEEDED)")) << dynamic.out;
  EXPECT_FALSE(Contains(dynamic.out, "libQt")) << dynamic.out;
}

// What each kind of run maps: nothing of Qt without /l; the picture decoder and QtGui, not
// the widgets, for /l; the window's library and the widgets for the window.
TEST_F(PrivateLibrariesTest, QtIsMappedOnlyWhenAPictureOrTheWindowNeedsIt) {
  StartDisplay(VFDSIM_PATH, {"--firmware", kGraphicFirmware});
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> mapped;
    std::vector<std::string> notMapped;
  };
  const std::string logo = "/l:" + std::string(EXAMPLE_LOGO_PATH);
  const Case cases[] = {
      {"headless", {"--headless", "/p:" + Port(), "/q"}, {}, {"libQt6", "libvfdconfig-"}},
      {"headless JSON",
       {"--headless", "--json", "/p:" + Port(), "/q"},
       {},
       {"libQt6", "libvfdconfig-"}},
      {"headless with a logo",
       {"--headless", "/p:" + Port(), logo, "/q"},
       {"libvfdconfig-picture.so", "libQt6Gui", "libQt6Core"},
       {"libQt6Widgets", "libvfdconfig-window.so"}},
      {"window", {"/q"}, {"libvfdconfig-window.so", "libQt6Widgets"}, {"libvfdconfig-picture.so"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string mapped;
    const ProgramResult r = RunMapped(c.args, Port(), mapped);
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    ASSERT_TRUE(Contains(mapped, "file=")) << "the loader recorded nothing";
    for (const std::string& library : c.mapped) EXPECT_TRUE(Contains(mapped, library)) << library;
    for (const std::string& library : c.notMapped) EXPECT_FALSE(Contains(mapped, library)) << library;
  }
  // The logo went out through the decoder that the run loaded.
  ASSERT_EQ(display_->Stop(), 0);
  EXPECT_TRUE(LogoLit(nlohmann::json::parse(std::ifstream(StatePath()))));
}

// Without its libraries the program says which one is missing or broken and fails; it never
// crashes, and a run without a screen that needs no picture does not notice.
TEST_F(PrivateLibrariesTest, MissingOrBrokenLibraryIsNamedAndFailsTheRun) {
  struct Case {
    const char* name;
    std::string library;  // what lies under the window library's name; empty: nothing
    std::string errHas;
  };
  const fs::path builtDir = fs::path(VFDCONFIG_PATH).parent_path();
  const Case cases[] = {
      {"missing", "", "libvfdconfig-window.so"},
      {"not a library", "this is no library\n", "libvfdconfig-window.so"},
      {"another library", FileText(builtDir / "libvfdconfig-picture.so"),
       "lacks vfdconfig_window_main"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "lone");
    const std::string program = LoneProgram(c.library);
    const ProgramResult window = Run(program, {"/q"});
    EXPECT_EQ(window.exitStatus, 1) << window.err;
    EXPECT_EQ(window.out, "");
    EXPECT_TRUE(Contains(window.err, "vfdconfig: cannot open the window: ")) << window.err;
    EXPECT_TRUE(Contains(window.err, c.errHas)) << window.err;
    EXPECT_EQ(Run(program, {"--headless", "/q"}).exitStatus, 0);
  }
}

// /l without the picture decoder: the step fails with the library's name as its reason, and
// nothing reaches the display.
TEST_F(PrivateLibrariesTest, LogoWithoutThePictureDecoderFailsWithItsReason) {
  StartDisplay(VFDSIM_PATH, {"--firmware", kGraphicFirmware});
  const std::string program = LoneProgram();
  const ProgramResult r =
      Run(program, {"--headless", "--json", "/p:" + Port(), "/l:" + std::string(EXAMPLE_LOGO_PATH)},
          Port());
  EXPECT_EQ(r.exitStatus, 1) << r.out << r.err;
  const nlohmann::json step = nlohmann::json::parse(r.out).at("steps").back();
  EXPECT_EQ(step.at("failed"), true);
  const std::string reason = step.at("reason");
  EXPECT_TRUE(Contains(reason, "libvfdconfig-picture.so")) << reason;
  EXPECT_TRUE(Contains(reason, EXAMPLE_LOGO_PATH)) << reason;
  ASSERT_EQ(display_->Stop(), 0);
  EXPECT_FALSE(LogoLit(nlohmann::json::parse(std::ifstream(StatePath()))));
}

}  // namespace
}  // namespace vfd::test
