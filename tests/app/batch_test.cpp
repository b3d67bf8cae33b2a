// SPDX-License-Identifier: GPL-3.0-or-later
// The real vfdconfig in headless mode against the real vfdsim on a pty, end to end: batches
// of switches, their boxes on standard output, their exit status, and what the display holds
// afterwards (vfdsim's saved state). Batches that need no process of their own run in
// batch_in_process_test.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/serial_line.h"
#include "batch_texts.h"
#include "program_run.h"

namespace vfd::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kRunLimitMs = 120'000;

const std::string kNotFoundLine = "[Error] VFD Device Not Found!!\n";


// The box lines among standard error's lines (the trace's lines are there too).
std::string Boxes(const std::string& err) {
  std::string boxes;
  size_t start = 0;
  for (size_t end; (end = err.find('\n', start)) != std::string::npos; start = end + 1) {
    if (err[start] == '[') boxes += err.substr(start, end + 1 - start);
  }
  return boxes;
}

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("vfdconfig_batch_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  void TearDown() override {
    display_.reset();
    fs::remove_all(dir_);
  }

  void StartDisplay(const std::vector<std::string>& options = {}) {
    display_ = std::make_unique<SimulatedDisplayProcess>(VFDSIM_PATH, StatePath(), options);
    ASSERT_EQ(display_->PortName().rfind("pts/", 0), 0u) << display_->PortName();
  }

  std::string Port() const { return display_->PortName(); }
  // The line after a /p or /a that found the display at 9600 8N1.
  std::string FoundLine() const {
    return "found the display on " + Port() + " at 9600,N,8,1, firmware PN:VFDSIM V1.00\n";
  }
  std::string StatePath() const { return (dir_ / "display.json").string(); }

  std::string WriteFile(const std::string& name, const std::string& content) const {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  // vfdconfig --headless with the switches; only `ports` are listed, no display server;
  // `more` adds to the environment or replaces its variables.
  ProgramResult Run(const std::vector<std::string>& switches, const std::string& ports,
                    const std::map<std::string, std::string>& more = {}) const {
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), switches.begin(), switches.end());
    std::map<std::string, std::string> env = {{"VFDCONFIG_PORTS", ports},
                                              {"VFDCONFIG_PORTS_ONLY", "1"},
                                              {"XDG_CACHE_HOME", (dir_ / "cache").string()},
                                              {"VFDCONFIG_TRACE", "1"},
                                              {"QT_QPA_PLATFORM", ""},
                                              {"DISPLAY", ""},
                                              {"WAYLAND_DISPLAY", ""}};
    for (const auto& [name, value] : more) env[name] = value;
    return RunProgram(VFDCONFIG_PATH, args, env, kRunLimitMs);
  }
  ProgramResult Run(const std::vector<std::string>& switches) const {
    return Run(switches, Port());
  }

  // Stops the display, which saves its state, and returns its settings.
  json SavedSettings() {
    EXPECT_EQ(display_->Stop(), 0);
    std::ifstream in(StatePath());
    return json::parse(in).at("settings");
  }

  // Stops the display, which saves its state and its flash.
  json SavedState(std::string* flash) {
    EXPECT_EQ(display_->Stop(), 0);
    std::ifstream flashIn(StatePath() + ".flash", std::ios::binary);
    flash->assign(std::istreambuf_iterator<char>(flashIn), {});
    std::ifstream in(StatePath());
    return json::parse(in);
  }

  // An image and its container made by the project's own tool; the image's bytes.
  std::string MakeFirmware(const std::string& name, std::string* image) const {
    const std::string bin = (dir_ / (name + ".bin")).string();
    const ProgramResult made = RunProgram(VFD_EXAMPLE_FIRMWARE_PATH, {bin}, {}, kRunLimitMs);
    EXPECT_EQ(made.exitStatus, 0) << made.err;
    std::ifstream in(bin, std::ios::binary);
    image->assign(std::istreambuf_iterator<char>(in), {});
    return (dir_ / (name + ".ebin")).string();
  }

  fs::path dir_;
  std::unique_ptr<SimulatedDisplayProcess> display_;
};

constexpr char kExampleVersion[] = "7QXWT-V2.00-DEMO1";  // vfd_example_firmware's default
constexpr size_t kUserCodeStart = 0x1000;

// The flash holds the image from 0x1000 up and the user-mode marker.
::testing::AssertionResult FlashHolds(const std::string& flash, const std::string& image) {
  if (flash.size() != 0x10000) return ::testing::AssertionFailure() << "flash of " << flash.size();
  if (flash.compare(kUserCodeStart, image.size() - kUserCodeStart, image, kUserCodeStart) != 0) {
    return ::testing::AssertionFailure() << "the flash differs from the image";
  }
  if (static_cast<uint8_t>(flash[0xFFFF]) != 0x55) {
    return ::testing::AssertionFailure() << "no user-mode marker";
  }
  return ::testing::AssertionSuccess();
}

TEST_F(BatchTest, ConfigureWritesTheFileReconnectsAndVerifies) {
  StartDisplay();
  const std::string cfg = WriteFile("store.cfg", kStoreCfg);
  const ProgramResult r = Run({"/p:" + Port(), "/c:" + cfg, "/v", "/q"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  // The message differs from the file's after the 20th byte only: a pass.
  EXPECT_EQ(r.out, FoundLine() + "PASS!\n");
  EXPECT_EQ(Boxes(r.err), "");
  EXPECT_TRUE(Contains(r.err, "port /p:" + Port())) << r.err;
  EXPECT_TRUE(Contains(r.err, "cfg " + cfg));
  EXPECT_TRUE(Contains(r.err, "verify configure:" + cfg + " bin file:\n"));
  EXPECT_TRUE(Contains(r.err, "Quit Application!"));

  const json s = SavedSettings();
  EXPECT_EQ(s.at("baudCode"), "2");  // 19200: the line settings moved, and the link followed
  EXPECT_EQ(s.at("parityCode"), "0");
  EXPECT_EQ(s.at("dataBitsCode"), "8");
  EXPECT_EQ(s.at("disInfo"), 1);
  EXPECT_EQ(s.at("message"), "WELCOME TO OUR STORE");
  EXPECT_EQ(s.at("charSet"), 3);
  EXPECT_EQ(s.at("codePage"), 2);
  EXPECT_EQ(s.at("commandType"), "1");
}

// With the line memory on, the program remembers where the display answered last: after /c,
// at the setting the file wrote, for the next run to try first.
TEST_F(BatchTest, ConfigureLeavesTheWrittenSettingRemembered) {
  StartDisplay();
  const std::string cfg = WriteFile("store.cfg", kStoreCfg);
  const std::map<std::string, std::string> memoryOn = {
      {"VFDCONFIG_NO_MEMORY", "0"}, {"XDG_STATE_HOME", (dir_ / "state").string()}};
  const ProgramResult r = Run({"/p:" + Port(), "/c:" + cfg, "/q"}, Port(), memoryOn);
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  std::ifstream remembered(dir_ / "state" / "vfdconfig" / "line-settings");
  const std::string entry((std::istreambuf_iterator<char>(remembered)), {});
  EXPECT_EQ(entry, "port=" + Port() + "\nsetting=19200,N,8,1\n");
}

TEST_F(BatchTest, VerifyReportsACommandTypeTheDisplayDidNotTake) {
  StartDisplay({"--fault", "ignore-command-type"});
  const std::string cfg = WriteFile("store.cfg", kStoreCfg);
  const ProgramResult r = Run({"/p:" + Port(), "/c:" + cfg, "/v", "/q"});
  EXPECT_EQ(r.exitStatus, 1) << r.err;
  EXPECT_EQ(r.out, FoundLine() + "[Fail!] Fail! Command Type Incorrectly!\n");
  EXPECT_TRUE(Contains(r.err, "File::49 \t Dev::48")) << r.err;
  const json s = SavedSettings();
  EXPECT_EQ(s.at("baudCode"), "2");  // the rest of the file was written
  EXPECT_EQ(s.at("commandType"), "0");
}

// A settings file that is not there is found before anything is opened: the run ends with
// status 2, and the display keeps its settings.
TEST_F(BatchTest, MissingSettingsFileStopsTheRunBeforeAnythingIsSent) {
  StartDisplay();
  const std::string missing = (dir_ / "missing.cfg").string();
  const ProgramResult r = Run({"/p:" + Port(), "/c:" + missing, "/v", "/q"});
  EXPECT_EQ(r.exitStatus, 2) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "vfdconfig: no file \"" + missing + "\" (given as \"/c:" + missing +
                       "\"); nothing was done (vfdconfig --help lists the switches)\n");
  const json s = SavedSettings();
  EXPECT_EQ(s.at("baudCode"), "1");
  EXPECT_EQ(s.at("message"), "                    ");
}

// After a failed /p the loop is left: the /c after it is not carried out. The box says why
// on its second line; a VFDCONFIG_PORTS name with no serial line behind it is named first.
TEST_F(BatchTest, PortThatIsNotThereOrNotListedStopsTheBatch) {
  struct Case {
    const char* name;
    std::string port;
    std::string listed;  // VFDCONFIG_PORTS besides the display's port
    std::string out;
  };
  StartDisplay();
  const std::string cfg = WriteFile("store.cfg", kStoreCfg);
  const std::string invalid = "[Error] Serial Port has invaild setting, please confirm the setting! | ";
  const Case cases[] = {
      {"not there", "ttyUSB-none", "", invalid + "there is no port /dev/ttyUSB-none\n"},
      {"listed but not there", "pts/123456", "pts/123456",
       "[Warning] VFDCONFIG_PORTS: 'pts/123456' cannot be used: there is no /dev/pts/123456\n" +
           invalid + "there is no port /dev/pts/123456\n"},
      {"there but not listed", "null", "",
       invalid + "There is no serial port null in the port list; VFDCONFIG_PORTS=null adds a "
                 "port that the list misses.\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Run({"/p:" + c.port, "/c:" + cfg, "/v"}, Port() + "," + c.listed);
    EXPECT_EQ(r.exitStatus, 1) << c.name;
    // Only the loop's box: no "Device Not Found" of a connect, no verdict of the /v after it.
    EXPECT_EQ(Boxes(r.err), c.out) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
  }
  const json s = SavedSettings();
  EXPECT_EQ(s.at("baudCode"), "1");
  EXPECT_EQ(s.at("commandType"), "0");
}

// A port that another program holds: the box says why below the loop's own text, so that an
// installer over SSH knows what to do; the exit status says the step failed.
TEST_F(BatchTest, BusyPortIsReportedWithTheReason) {
  StartDisplay();
  const std::string cfg = WriteFile("store.cfg", kStoreCfg);
  const std::unique_ptr<SerialLine> holder = SerialLine::Open(Port());
  ASSERT_NE(holder, nullptr);
  const ProgramResult r = Run({"/p:" + Port(), "/c:" + cfg});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.out, "");
  // The test holds the port's lock: the box names it.
  EXPECT_EQ(Boxes(r.err), "[Error] Serial Port has invaild setting, please confirm the setting! | The "
                   "serial port " + Port() + " (/dev/" + Port() + ") is in use by another "
                   "program (app_batch_test, process " + std::to_string(::getpid()) + "). "
                   "Close that program or pick another port, then try again.\n");
  EXPECT_EQ(SavedSettings().at("baudCode"), "1");
}

TEST_F(BatchTest, AutoScanWithoutADisplayStopsTheBatch) {
  StartDisplay({"--fault", "silent"});
  const std::string cfg = WriteFile("store.cfg", kStoreCfg);
  const ProgramResult r = Run({"/a", "/c:" + cfg});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Boxes(r.err), kNotFoundLine);
  // That the port was probed and the /c not carried out: batch_in_process_test.cpp.
  EXPECT_EQ(SavedSettings().at("baudCode"), "1");
}

TEST_F(BatchTest, QuitEndsBeforeTheScan) {
  StartDisplay();
  const ProgramResult r = Run({"/q", "/a"});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(Contains(r.err, "Quit Application!")) << r.err;
  // That no port was opened: batch_in_process_test.cpp.
}

// With a display connected after the switches, the run ends with the settings report.
TEST_F(BatchTest, AutoScanFindsTheDisplayAndPrintsItsSettings) {
  StartDisplay({"--baud", "38400", "--command-type", "2"});
  const ProgramResult r = Run({"/a", "/v"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out.rfind("found the display on " + Port() + " at 38400,N,8,1, firmware PN:VFDSIM "
                        "V1.00\nPASS!\nFirmware Version :PN:VFDSIM V1.00\n", 0),
            0u)
      << r.out;
  EXPECT_TRUE(Contains(r.out, "\t Serial Port:" + Port() + "\n"));
  EXPECT_TRUE(Contains(r.out, "\t Baud Rate:38400\n"));
  EXPECT_TRUE(Contains(r.out, "\t 2=ADM787\n")) << r.out;
}

// Without --headless and without a display server the window cannot open: said, status 2.
TEST_F(BatchTest, NoDisplayServerAndNoHeadlessSaysToUseHeadless) {
  const ProgramResult r = RunProgram(VFDCONFIG_PATH, {"/a"},
                                     {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""},
                                      {"WAYLAND_DISPLAY", ""}},
                                     kRunLimitMs);
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(Contains(r.err, "--headless")) << r.err;
}

// The example-image tool takes an option where its file name belongs for what it is: --help
// answers, anything else beginning with '-' is a slip; neither writes a file of that name.
TEST_F(BatchTest, ExampleFirmwareToolNeverWritesAnOptionAsAFile) {
  struct Case {
    const char* arg;
    int exitStatus;
    const char* stream;
  };
  for (const Case& c : {Case{"--help", 0, "out"}, Case{"-h", 0, "out"}, Case{"--size", 2, "err"}}) {
    const ProgramResult r = RunProgram(VFD_EXAMPLE_FIRMWARE_PATH, {c.arg}, {}, kRunLimitMs);
    EXPECT_EQ(r.exitStatus, c.exitStatus) << c.arg;
    EXPECT_TRUE(Contains(std::string(c.stream) == "out" ? r.out : r.err, "usage:")) << c.arg;
    EXPECT_FALSE(fs::exists(c.arg)) << c.arg;
    EXPECT_FALSE(fs::exists(std::string(c.arg) + ".ebin")) << c.arg;
  }
}

TEST_F(BatchTest, UpdateLeavesTheNewFirmwareAndTheOldSettings) {
  std::string image;
  const std::string container = MakeFirmware("new", &image);
  StartDisplay({"--baud", "19200", "--message", "Old settings kept"});
  const ProgramResult r = Run({"/p:" + Port(), "/u:" + container, "/v", "/q"});
  EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
  // Found at 19200; the update says what it programmed and which settings went back.
  EXPECT_EQ(r.out.rfind("found the display on " + Port() + " at 19200,N,8,1", 0), 0u) << r.out;
  EXPECT_TRUE(Contains(r.out, "\nprogrammed ")) << r.out;
  EXPECT_TRUE(Contains(r.out, "; restored the settings of ")) << r.out;
  EXPECT_TRUE(r.out.ends_with("\nPASS!\n")) << r.out;
  EXPECT_EQ(Boxes(r.err), "");
  EXPECT_TRUE(Contains(r.err, "Wait ProcThreadEnd"));

  std::string flash;
  const json state = SavedState(&flash);
  EXPECT_TRUE(FlashHolds(flash, image));
  EXPECT_EQ(state.at("bootMode"), false);
  EXPECT_EQ(state.at("firmwareText"), kExampleVersion);
  EXPECT_EQ(state.at("settings").at("message"), "Old settings kept   ");
  EXPECT_EQ(state.at("settings").at("baudCode"), "2");
}

// A display whose update stops half way stays in its boot loader without the marker; a
// second run finds it there and completes the update. The settings read before the first
// attempt come back even when vfdsim started anew got another pty: the only record kept is
// the one restored.
TEST_F(BatchTest, FailedUpdateIsCompletedByASecondRun) {
  std::string image;
  const std::string container = MakeFirmware("new", &image);
  StartDisplay({"--baud", "19200", "--message", "Old settings kept", "--fault",
                "go-ahead-stops=300"});
  const std::string firstPort = Port();
  const ProgramResult failed = Run({"/p:" + Port(), "/u:" + container, "/q"});
  EXPECT_EQ(failed.exitStatus, 1);
  // The step and the place follow the catalogue's text on the same line.
  EXPECT_EQ(Boxes(failed.err),
            "[Error] Update Fail! Please restart utility! | go-ahead missing at 0x1000 (no "
            "go-ahead after 2408 of 4104 bytes); the display waits in its boot loader: update "
            "it again\n");
  std::string flash;
  json state = SavedState(&flash);
  EXPECT_EQ(static_cast<uint8_t>(flash.at(0xFFFF)), 0xFF);
  EXPECT_EQ(state.at("bootMode"), true);

  StartDisplay();  // switched on again, without the fault
  // Without a /u the run says what to do and fails; the display stays as it is.
  const ProgramResult told = Run({"/a", "/v"});
  EXPECT_EQ(told.exitStatus, 1);
  EXPECT_EQ(told.out, "found the display on " + Port() + " at 115200,n,8,1, in its boot loader\n");
  EXPECT_EQ(Boxes(told.err), "[Error] the display is in its boot loader: an update was "
                             "interrupted; run /u:FILE to finish it\n");
  const ProgramResult second = Run({"/a", "/u:" + container, "/v", "/q"});
  EXPECT_EQ(second.exitStatus, 0) << second.out << second.err;
  // The kept record of the first port is the one restored, and the run says so.
  EXPECT_TRUE(Contains(second.out, "; restored the settings of " + firstPort)) << second.out;
  EXPECT_TRUE(second.out.ends_with("\nPASS!\n")) << second.out;
  state = SavedState(&flash);
  EXPECT_TRUE(FlashHolds(flash, image));
  EXPECT_EQ(state.at("bootMode"), false);
  EXPECT_EQ(state.at("firmwareText"), kExampleVersion);
  EXPECT_EQ(state.at("settings").at("message"), "Old settings kept   ");
  EXPECT_EQ(state.at("settings").at("baudCode"), "2") << firstPort << " then " << Port();
}

// A font file as a person would write it: every code its own glyph, every fourth code
// disabled (bit 0 of the fifth field).
struct FontFile {
  std::string text;
  std::vector<std::string> glyphs;  // as the display's state file keeps them
  std::string userGlyph;
};

FontFile MakeFontFile() {
  FontFile f;
  for (int i = 0; i < 224; ++i) {
    const int g[5] = {i, 255 - i, (i * 7) & 0xFF, 0x3C, (i & 0xE0) | (i % 4 == 0 ? 1 : 0)};
    char line[64];
    std::snprintf(line, sizeof line, "0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x\r\n", 0x20 + i, g[0],
                  g[1], g[2], g[3], g[4]);
    f.text += line;
    char glyph[16];
    std::snprintf(glyph, sizeof glyph, "%02x%02x%02x%02x%02x", g[0], g[1], g[2], g[3], g[4] & 0xFE);
    // A disabled code keeps the display's glyph, which is blank on a fresh display.
    f.glyphs.push_back(i % 4 == 0 ? "0000000000" : glyph);
    f.userGlyph += i % 4 == 0 ? '0' : '1';
  }
  return f;
}

TEST_F(BatchTest, FontFileIsWrittenToTheDisplayAndTheWorkingCopyDeleted) {
  StartDisplay();
  const FontFile font = MakeFontFile();
  const std::string luf = WriteFile("shop.luf", font.text);
  const fs::path cache = dir_ / "cache";
  fs::create_directories(cache / "vfdconfig");
  fs::permissions(cache / "vfdconfig", fs::perms::owner_all);
  std::ofstream(cache / "vfdconfig" / "Font.tmp") << "unsaved edits of an earlier run";

  ProgramResult r = RunProgram(VFDCONFIG_PATH, {"--headless", "/p:" + Port(), "/f:" + luf, "/q"},
                               {{"VFDCONFIG_PORTS", Port()},
                                {"VFDCONFIG_PORTS_ONLY", "1"},
                                {"VFDCONFIG_TRACE", "1"},
                                {"XDG_CACHE_HOME", cache.string()},
                                {"QT_QPA_PLATFORM", ""},
                                {"DISPLAY", ""},
                                {"WAYLAND_DISPLAY", ""}},
                               kRunLimitMs);
  EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
  // The offer of the working copy is answered OK (it does not load: too short), then the
  // file is imported and written without a question or a success box.
  EXPECT_EQ(r.out, "[Confirm] The last font table not be save, do you want to open it?\n" +
                       FoundLine());
  EXPECT_TRUE(Contains(r.err, "Font :" + luf));
  EXPECT_FALSE(fs::exists(cache / "vfdconfig" / "Font.tmp"));

  EXPECT_EQ(display_->Stop(), 0);
  std::ifstream in(StatePath());
  const json saved = json::parse(in).at("font");
  EXPECT_EQ(saved.at("glyphs").get<std::vector<std::string>>(), font.glyphs);
  EXPECT_EQ(saved.at("userGlyph").get<std::string>(), font.userGlyph);
}

TEST_F(BatchTest, FailedFontWriteExitsWithOne) {
  StartDisplay({"--fault", "font-nak=0x41"});
  const std::string luf = WriteFile("shop.luf", MakeFontFile().text);
  const ProgramResult r = Run({"/p:" + Port(), "/f:" + luf, "/q"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.out, FoundLine());
  EXPECT_EQ(Boxes(r.err),
            "[Error] Write data fail, Please make sure device cable has correct plug-in. | the "
            "display refused character 0x41 (answer 0x15)\n");
  EXPECT_EQ(display_->Stop(), 0);
  std::ifstream in(StatePath());
  const std::string userGlyph = json::parse(in).at("font").at("userGlyph");
  EXPECT_EQ(userGlyph.substr(0, 0x21), MakeFontFile().userGlyph.substr(0, 0x21))
      << "0x20..0x40 were written before the refused 0x41";
  EXPECT_EQ(userGlyph.substr(0x21), std::string(224 - 0x21, '0')) << "nothing from 0x41 on";
}

// A /c whose file is refused ends there: nothing is written to the display, not even the
// record read at connect (whose message, cut at its zero byte, would damage the display's).
// A file with line codes outside the display's settings is refused whole. (A folder given as
// the file is refused before anything is opened: batch_in_process_test.cpp.)
TEST_F(BatchTest, ARefusedSettingsFileWritesNothing) {
  // The display's message holds a zero byte.
  std::ofstream(StatePath()) << R"({"settings": {"message": [72, 73, 0, 32, 32, 32, 32, 32, 32,
      32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 33]}})";
  StartDisplay();
  struct Case {
    const char* name;
    std::string file;
    std::string reason;
  };
  const std::string outside = WriteFile("outside.cfg", "010152480302010056\r\nmsg=NEW\r\n");
  const Case cases[] = {
      {"baud code 52", outside, outside + " line 1: the baud rate value 52"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Run({"/p:" + Port(), "/c:" + c.file, "/q"});
    EXPECT_EQ(r.exitStatus, 1) << c.name;
    const std::string boxes = Boxes(r.err);
    EXPECT_EQ(boxes.rfind("[Error] File can't read, Please check the file is exist! | " + c.reason,
                          0),
              0u)
        << boxes;
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), 1) << boxes;
    EXPECT_EQ(r.out, FoundLine());
  }
  const json s = SavedSettings();
  EXPECT_EQ(s.at("message").at(2), 0);
  EXPECT_EQ(s.at("message").at(19), 33);
  EXPECT_EQ(s.at("baudCode"), "1");
}

// A shorter message replaces the whole old one, padded with spaces as the export writes it,
// and the verification passes.
TEST_F(BatchTest, AShortMessageIsPaddedAndVerifies) {
  StartDisplay({"--message", "AN OLD LONG MESSAGE!"});
  const std::string cfg = WriteFile("short.cfg", "010149480000000056\r\nmsg=SHORT\r\n");
  const ProgramResult r = Run({"/p:" + Port(), "/c:" + cfg, "/v", "/q"});
  EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
  EXPECT_EQ(r.out, FoundLine() + "PASS!\n");
  EXPECT_EQ(SavedSettings().at("message"), "SHORT               ");
}

// Without a display there is nothing to configure: said, and the run fails.
TEST_F(BatchTest, ConfigureWithoutAConnectedDisplayFails) {
  StartDisplay();
  const std::string cfg = WriteFile("store.cfg", kStoreCfg);
  const ProgramResult r = Run({"/c:" + cfg, "/q"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Boxes(r.err), "[Error] Please connect with device first. | No display is connected: give "
                   "/p:PORT or /a before /c:" + cfg + "; nothing was written.\n");
  EXPECT_EQ(SavedSettings().at("baudCode"), "1");
}

// A display that goes away while /c writes it: the batch says so and fails, instead of
// ending silently with exit status 0 and a half-written display.
TEST_F(BatchTest, ADisplayLostDuringConfigureFailsTheRun) {
  StartDisplay({"--fault", "vanish-after-line-change"});
  const std::string cfg = WriteFile("store.cfg", kStoreCfg);
  const ProgramResult r = Run({"/p:" + Port(), "/c:" + cfg, "/q"});
  EXPECT_EQ(r.exitStatus, 1) << r.err;
  EXPECT_EQ(r.out, FoundLine());
  const std::string boxes = Boxes(r.err);
  EXPECT_TRUE(boxes.starts_with("[Error] ")) << boxes;
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), 1) << boxes;
}

// What a file or the display holds reaches the installer's terminal escaped: a file's
// ESC ] 0 ; ... BEL would retitle it.
TEST_F(BatchTest, BytesATerminalWouldActOnAreShownEscaped) {
  StartDisplay();
  const std::string cfg =
      WriteFile("evil.cfg", "010149480000000056\r\nmsg=HI\r\nDL1=\x1b]0;owned\x07\r\n");
  const ProgramResult r = Run({"/p:" + Port(), "/c:" + cfg, "/q"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_TRUE(Contains(r.err, "DL1 value \"\\x1b]0;owned\\x07\"")) << r.err;
  EXPECT_FALSE(Contains(Boxes(r.err), "\x1b")) << r.err;
  EXPECT_FALSE(Contains(Boxes(r.err), "\x07")) << r.err;
}

// In a headless run an argument that is no switch, or a file that is not there, ends the run
// at once with status 2 and a message naming it on standard error; nothing is opened.
// (Each kind of argument: batch_in_process_test.cpp.)
TEST_F(BatchTest, WrongArgumentsEndTheRunWithStatusTwoBeforeAnythingIsOpened) {
  StartDisplay();
  const std::string font = WriteFile("shop.luf", MakeFontFile().text);
  const std::string cfg = WriteFile("store.cfg", kStoreCfg);
  for (const std::vector<std::string>& switches :
       {std::vector<std::string>{"/p:" + Port(), "/c:" + cfg, "hello"},
        {"/p:" + Port(), "/c:" + cfg, "/u:new.ebin"},
        {"/p:" + Port(), "/f:" + font, "--bogus"}}) {
    const ProgramResult r = Run(switches);
    EXPECT_EQ(r.exitStatus, 2) << switches.back();
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("vfdconfig: ")) << r.err;
  }
  std::string flash;
  const json state = SavedState(&flash);
  EXPECT_EQ(state.at("font").at("userGlyph"), std::string(224, '0'));
  EXPECT_EQ(state.at("settings").at("baudCode"), "1");
}

}  // namespace
}  // namespace vfd::test
