// Batches run in this process as the program runs them without a screen (RunHeadless: the
// dispatcher with the console as its view), against the simulated display on a pty through
// the real serial layer. Only the port list and standard output are the test's own.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "platform/program_files.h"
#include "platform/sleeper.h"
#include "sim/pty_display.h"
#include "tests/support/listed_posix_port.h"
#include "tests/support/memory_stream.h"
#include "tests/support/temp_folder.h"
#include "ui/picture_file.h"

namespace vfd::test {
namespace {

using nlohmann::json;

constexpr char kGraphicFirmware[] = "7QXKRT0 V8.00";  // its variant shows the logo page
constexpr int kLogoBytes = 1920;

struct BatchResult {
  int exitStatus = -1;
  std::string out;
  std::string err;
};



class InProcessBatchTest : public ::testing::Test {
 protected:
  void StartDisplay(const sim::DisplayState& state = {}) {
    display = std::make_unique<sim::PtyDisplay>(state);
    std::string error;
    ASSERT_TRUE(display->Start(&error)) << error;
    linkPort.ports = {display->PortName()};
  }
  std::string Port() const { return display->PortName(); }

  BatchResult Run(const std::vector<std::string>& switches, bool json = false) {
    MemoryStream out;
    MemoryStream err;
    StartArguments start;
    start.headless = true;
    start.json = json;
    start.switches = switches;
    BatchResult result;
    result.exitStatus = RunHeadless(
        start, {linkPort, sleeper, pictures, out.File(), err.File(),
                FindProgramFile(ThisProgramDir(), "res")});
    result.out = out.Text();
    result.err = err.Text();
    return result;
  }

  // A picture of width x height, white but for the black pixels given, saved as fileName.
  std::string Picture(const char* fileName, int width, int height,
                      const std::vector<std::pair<int, int>>& black) const {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (const auto& [x, y] : black) image.setPixel(x, y, qRgb(0, 0, 0));
    const std::string file = folder.File(fileName);
    EXPECT_TRUE(image.save(QString::fromStdString(file)));
    return file;
  }

  static sim::DisplayState Graphic() {
    sim::DisplayState state;
    state.firmwareText = kGraphicFirmware;
    return state;
  }

  TempFolder folder;
  ListedPosixPort linkPort;
  SystemSleeper sleeper;
  PictureFileReader pictures;
  std::unique_ptr<sim::PtyDisplay> display;
};

// A settings file written, the display found again at its new line settings and verified;
// the run ends with the report of what the display holds.
TEST_F(InProcessBatchTest, ConfigureWritesVerifiesAndReports) {
  StartDisplay();
  const std::string cfg = folder.Write("store.cfg",
                                       "010150480302010056\r\n"
                                       "msg=WELCOME TO OUR STORE1234\r\n"
                                       "DL1=0\r\nDL2=0\r\n");
  const BatchResult r = Run({"/p:" + Port(), "/c:" + cfg, "/v"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out.rfind("found the display on " + Port() + " at 9600,N,8,1, firmware PN:VFDSIM "
                        "V1.00\nPASS!\nFirmware Version :PN:VFDSIM V1.00\n", 0),
            0u)
      << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("\t Baud Rate:19200\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\t 1=ESC/POS\n"), std::string::npos) << r.out;
  const sim::DisplaySettings s = display->Snapshot().settings;
  EXPECT_EQ(s.baudCode, sim::kBaud19200);
  EXPECT_EQ(s.charSet, 3);
  EXPECT_EQ(s.codePage, 2);
  EXPECT_EQ(s.commandType, '1');
}

// /v:FILE compares the display with FILE and writes nothing: a display that differs fails
// (the command type differs last, so its text is shown) and keeps its settings; once the file is written, it passes.
TEST_F(InProcessBatchTest, VerifyAgainstAFileWritesNothing) {
  StartDisplay();
  const std::string cfg = folder.Write("store.cfg",
                                       "010150480302010056\r\n"
                                       "msg=WELCOME TO OUR STORE1234\r\n"
                                       "DL1=0\r\nDL2=0\r\n");
  const sim::DisplaySettings before = display->Snapshot().settings;
  const BatchResult differs = Run({"/p:" + Port(), "/v:" + cfg}, true);
  EXPECT_EQ(differs.exitStatus, 1) << differs.out;
  const json wrong = json::parse(differs.out);
  EXPECT_EQ(wrong.at("verify").at("passed"), false) << wrong;
  EXPECT_EQ(wrong.at("verify").at("text"), "Fail! Command Type Incorrectly!") << wrong;
  EXPECT_TRUE(display->Snapshot().settings == before);

  ASSERT_EQ(Run({"/p:" + Port(), "/c:" + cfg}).exitStatus, 0);
  const BatchResult right = Run({"/p:" + Port(), "/v:" + cfg}, true);
  EXPECT_EQ(right.exitStatus, 0) << right.out;
  EXPECT_EQ(json::parse(right.out).at("verify").at("passed"), true) << right.out;

  // A later bare /v still compares with the last /c's file, not with an earlier /v's.
  const std::string other = folder.Write("other.cfg", "010150480302010056\r\nmsg=ELSEWHERE\r\n");
  const BatchResult mixed = Run({"/p:" + Port(), "/c:" + cfg, "/v:" + other, "/v"}, true);
  const json steps = json::parse(mixed.out).at("steps");
  ASSERT_EQ(steps.size(), 4u) << mixed.out;
  EXPECT_EQ(steps[2].at("text"), "Fail! Message Incorrectly!") << mixed.out;
  EXPECT_EQ(steps[3].at("failed"), false) << mixed.out;
}

// /q ends the run before the switches after it: no port is even opened.
TEST_F(InProcessBatchTest, QuitEndsBeforeTheScan) {
  StartDisplay();
  const BatchResult r = Run({"/q", "/a"}, true);
  EXPECT_EQ(r.exitStatus, 0);
  const json doc = json::parse(r.out);
  EXPECT_EQ(doc.at("steps").size(), 1u) << doc;
  EXPECT_EQ(doc.at("steps")[0].at("switch"), "/q");
  EXPECT_TRUE(linkPort.applied.empty()) << "a line setting was applied: " << linkPort.applied[0];
}

// A scan that finds nothing ends the batch: the port was probed, the /c after it not carried
// out, and the display keeps its settings.
TEST_F(InProcessBatchTest, AutoScanWithoutADisplayStopsTheBatch) {
  sim::Faults silent;
  silent.silent = true;
  display = std::make_unique<sim::PtyDisplay>(sim::DisplayState{}, sim::PtyDisplayOptions{}, silent);
  std::string error;
  ASSERT_TRUE(display->Start(&error)) << error;
  linkPort.ports = {display->PortName()};
  const std::string cfg = folder.Write("store.cfg", "010150480302010056\r\nmsg=X\r\n");
  const BatchResult r = Run({"/a", "/c:" + cfg}, true);
  EXPECT_EQ(r.exitStatus, 1);
  const json doc = json::parse(r.out);
  ASSERT_EQ(doc.at("steps").size(), 1u) << doc;
  EXPECT_EQ(doc.at("steps")[0].at("text"), "VFD Device Not Found!!");
  EXPECT_FALSE(linkPort.applied.empty()) << "the port was probed";
  EXPECT_EQ(display->Snapshot().settings, sim::DisplaySettings{});
}

// The picture goes out stretched over the frame, one bit a dot, exactly black lit: the page
// bytes the display stored are the picture's dots, column by column, bit 0 at the top.
TEST_F(InProcessBatchTest, LogoFileReachesTheDisplayAsItsDots) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<std::pair<int, int>> black;
    std::vector<std::pair<int, uint8_t>> litBytes;  // every non-zero byte of the 1920
  };
  const Case cases[] = {
      {"frame-sized", 240, 64, {{0, 0}, {239, 63}, {5, 9}}, {{0, 0x01}, {1919, 0x80}, {245, 0x02}}},
      // Half the size: each dot becomes two by two.
      {"stretched", 120, 32, {{0, 0}, {119, 31}}, {{0, 0x03}, {1, 0x03}, {1918, 0xC0}, {1919, 0xC0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartDisplay(Graphic());
    const std::string picture = Picture("logo.bmp", c.width, c.height, c.black);
    const BatchResult r = Run({"/p:" + Port(), "/l:" + picture, "/q"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "found the display on " + Port() + " at 9600,N,8,1, firmware PN:" +
                         kGraphicFirmware + "\n");
    EXPECT_EQ(r.err, "");
    std::vector<uint8_t> expected(kLogoBytes, 0);
    for (const auto& [at, byte] : c.litBytes) expected[static_cast<size_t>(at)] = byte;
    const sim::LogoMemory logo = display->Snapshot().logo;
    EXPECT_EQ(std::vector<uint8_t>(logo.bytes.begin(), logo.bytes.end()), expected);
    EXPECT_TRUE(logo.Dot(0, 0));
    display->Stop();
  }
}

// Each refusal says why, fails the run and sends nothing.
TEST_F(InProcessBatchTest, LogoThatCannotGoOutFailsWithItsReason) {
  struct Case {
    const char* name;
    bool graphic;
    bool connect;
    std::string file;  // relative to the folder
    std::string text;  // the catalogue text the box starts with
    std::string reasonHas;
  };
  const Case cases[] = {
      {"not a picture", true, true, "notes.bmp", "File can't read", "Cannot read the picture"},
      {"display draws no logo", false, true, "logo.bmp",
       "The firmware not support this function!", "draws no logo"},
      {"no display", true, false, "logo.bmp", "Please connect with device first.",
       "No display is connected"},
  };
  folder.Write("notes.bmp", "this is no picture\n");
  const std::string picture = Picture("logo.bmp", 240, 64, {{0, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartDisplay(c.graphic ? Graphic() : sim::DisplayState{});
    std::vector<std::string> switches;
    if (c.connect) switches.push_back("/p:" + Port());
    switches.push_back("/l:" + folder.File(c.file));
    const BatchResult r = Run(switches, true);
    EXPECT_EQ(r.exitStatus, 1) << r.out;
    const json doc = json::parse(r.out);
    const json& step = doc.at("steps").back();
    EXPECT_EQ(step.at("failed"), true);
    const std::string reason = step.at("reason");
    EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << reason;
    const std::string box = doc.at("messages").back().at("text");
    EXPECT_EQ(box, step.at("text"));
    EXPECT_EQ(box.rfind(c.text, 0), 0u) << box;
    EXPECT_EQ(box.substr(box.find('\n') + 1), reason) << "the reason is the box's detail line";
    EXPECT_TRUE(display->Snapshot().logo.Blank()) << "nothing was sent";
    display->Stop();
  }
}

// The same boxes, printed: one line each, the reason after the catalogue's text.
TEST_F(InProcessBatchTest, LogoRefusedByACharacterDisplayPrintsWhy) {
  StartDisplay();
  const std::string picture = Picture("logo.bmp", 240, 64, {{0, 0}});
  const BatchResult r = Run({"/p:" + Port(), "/l:" + picture, "/q"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.out, "found the display on " + Port() + " at 9600,N,8,1, firmware PN:VFDSIM V1.00\n");
  EXPECT_EQ(r.err,
            "[Error] The firmware not support this function! | The display's firmware "
            "(PN:VFDSIM V1.00) draws no logo; only a graphic display takes one. Nothing was "
            "sent.\n");
}

// Before anything is opened, every argument is checked: a typo, a switch without its value
// or a file that is not there ends the run with status 2 and a message naming it on standard
// error; no line setting was applied to any port.
TEST_F(InProcessBatchTest, ArgumentsThatAreNoWellFormedSwitchStopTheRunBeforeAnyPortIsOpened) {
  struct Case {
    std::string argument;
    std::string message;  // what standard error says of it
  };
  StartDisplay();
  const std::string cfg = folder.Write("store.cfg", "010150480302010056\r\nmsg=X\r\n");
  const std::string pictures = folder.File("pictures");
  ASSERT_TRUE(std::filesystem::create_directory(pictures));
  const Case cases[] = {
      {"--bogus", "unknown option \"--bogus\""},
      {"hello", "unknown switch \"hello\""},
      {"/x", "unknown switch \"/x\""},
      {"/P:" + Port(), "unknown switch \"/P:" + Port() + "\""},
      {"/p", "/p needs a separator and a value, as in /p:VALUE: \"/p\""},
      {"/p" + Port(), "/p needs a separator and a value, as in /p:VALUE: \"/p" + Port() + "\""},
      {"/c:", "/c without a value: \"/c:\""},
      {"/vx", "/v needs a separator and a value, as in /v:VALUE: \"/vx\""},
      {"/v:" + folder.File("gone.cfg"),
       "no file \"" + folder.File("gone.cfg") + "\" (given as \"/v:" + folder.File("gone.cfg") + "\")"},
      {"/a:all", "/a takes no value: \"/a:all\""},
      {"/c:" + folder.File("gone.cfg"),
       "no file \"" + folder.File("gone.cfg") + "\" (given as \"/c:" + folder.File("gone.cfg") + "\")"},
      {"/u:my update.ebin", "no file \"my update.ebin\" (given as \"/u:my update.ebin\")"},
      {"/l:" + pictures, "\"" + pictures + "\" is not a file"},
      {"/c:" + pictures, "\"" + pictures + "\" is not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    for (const bool json : {false, true}) {
      // The bad argument last: the good ones before it are not carried out either.
      const BatchResult r = Run({"/p:" + Port(), "/c:" + cfg, c.argument}, json);
      EXPECT_EQ(r.exitStatus, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.rfind("vfdconfig: " + c.message, 0), 0u) << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
    EXPECT_TRUE(linkPort.applied.empty()) << "a port was probed at " << linkPort.applied[0];
  }
  EXPECT_EQ(display->Snapshot().settings, sim::DisplaySettings{});
}

// /p takes the port's list name, its device path or any link to it, however long (the stable
// by-id names); the line after it says where and how the display was found.
TEST_F(InProcessBatchTest, PortGivenAsPathOrLongLinkIsFoundAndNamed) {
  StartDisplay();
  const std::string link =
      folder.File("usb-Display_Maker_Pole_Display_2x20_0123456789ABCDEF-if00-port0");
  ASSERT_EQ(::symlink(("/dev/" + Port()).c_str(), link.c_str()), 0);
  const std::string found = "found the display on " + Port() + " at 9600,N,8,1, firmware " +
                            "PN:VFDSIM V1.00\n";
  for (const std::string& given : {Port(), "/dev/" + Port(), link}) {
    SCOPED_TRACE(given);
    const BatchResult r = Run({"/p:" + given, "/q"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, found);
    EXPECT_EQ(r.err, "");
    const json doc = json::parse(Run({"/p:" + given}, true).out);
    EXPECT_EQ(doc.at("found"), json::parse(R"({"port": ")" + Port() + R"(", "byId": null,
        "lineSettings": "9600,N,8,1", "firmware": "PN:VFDSIM V1.00", "bootLoader": false})"));
    EXPECT_EQ(doc.at("steps")[0].at("result"), 0);
  }
}

// A /p that names no port fails with a code and the reason, in the box and in the document.
TEST_F(InProcessBatchTest, PortThatNamesNothingFailsWithItsCodeAndReason) {
  StartDisplay();
  const std::string gone = folder.File("usb-gone-if00-port0");
  ASSERT_EQ(::symlink("/dev/ttyUSB-never-there", gone.c_str()), 0);
  const BatchResult r = Run({"/p:" + gone, "/v"}, true);
  EXPECT_EQ(r.exitStatus, 1);
  const json doc = json::parse(r.out);
  ASSERT_EQ(doc.at("steps").size(), 1u) << doc;
  const json& step = doc.at("steps")[0];
  EXPECT_EQ(step.at("result"), 1);
  EXPECT_EQ(step.at("key"), "COMPORT_NOT_SELECT");
  EXPECT_NE(step.at("reason").get<std::string>().find(gone), std::string::npos) << step;
  EXPECT_TRUE(doc.at("found").is_null());
  EXPECT_NE(r.err.find("[Error] Serial Port has invaild setting"), std::string::npos) << r.err;
}

// A display left in its boot loader by an interrupted update is found by the first /a, and
// the run says what to do; the switches after it are not carried out unless a /u follows.
TEST_F(InProcessBatchTest, DisplayInItsBootLoaderIsFoundAndTheRunSaysHowToFinishIt) {
  sim::DisplayState boot;
  boot.bootMode = true;
  StartDisplay(boot);
  const std::string cfg = folder.Write("store.cfg", "010150480302010056\r\nmsg=X\r\n");
  const BatchResult r = Run({"/a", "/c:" + cfg, "/v"});
  EXPECT_EQ(r.exitStatus, 1);
  // No settings report: the boot loader has no settings to show.
  EXPECT_EQ(r.out, "found the display on " + Port() + " at 115200,n,8,1, in its boot loader\n");
  EXPECT_EQ(r.err,
            "[Error] the display is in its boot loader: an update was interrupted; run "
            "/u:FILE to finish it\n");
  EXPECT_TRUE(display->Snapshot().bootMode);

  const json doc = json::parse(Run({"/a"}, true).out);
  EXPECT_EQ(doc.at("found").at("bootLoader"), true);
  EXPECT_EQ(doc.at("steps")[0].at("key"), "UPDATE_FAIL");
  EXPECT_EQ(doc.at("exitStatus"), 1);
}

// Text from the display is printed as text: a firmware text holding a line feed cannot forge
// a verdict line in the installer's log.
TEST_F(InProcessBatchTest, DisplayTextCannotStartALineOfItsOwn) {
  sim::DisplayState forged;
  forged.firmwareText = "V1\nPASS!\t\x1b[2J";
  StartDisplay(forged);
  const BatchResult r = Run({"/a"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.out.find("firmware PN:V1\\nPASS!\\t\\x1B[2J\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Firmware Version :PN:V1\\nPASS!\\t\\x1B[2J\n"), std::string::npos)
      << r.out;
  for (size_t at = 0; (at = r.out.find('\n', at)) != std::string::npos; ++at) {
    EXPECT_NE(r.out.compare(at + 1, 5, "PASS!"), 0) << r.out;
  }
}

// A power-up message typed in UTF-8 reaches the display in the code page the file chooses
// (code page 2, PC850: u umlaut 0x81, sharp s 0xE1), and the verification passes.
TEST_F(InProcessBatchTest, Utf8MessageOfASettingsFileReachesTheDisplayInItsCodePage) {
  StartDisplay();
  const std::string cfg =
      folder.Write("store.cfg", "010150480302010056\r\nmsg=Gr\xc3\xbc\xc3\x9f" "e\r\n");
  const BatchResult r = Run({"/p:" + Port(), "/c:" + cfg, "/v"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.out.find("\nPASS!\n"), std::string::npos) << r.out;
  const auto& message = display->Snapshot().settings.message;
  const std::string expected = "Gr\x81\xe1" "e";
  EXPECT_EQ(std::string(message.begin(), message.begin() + expected.size()), expected);
}

}  // namespace
}  // namespace vfd::test
