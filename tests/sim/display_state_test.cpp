// SPDX-License-Identifier: GPL-3.0-or-later
// The display's state file: round trip, partial files, malformed files.
#include "sim/display_state.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vfd::sim {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder named from the process id and the test name, so tests never share a
// file. TearDown removes the folder with everything in it.
class DisplayStateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vfdsim_state_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    path_ = (dir_ / "display.json").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Binary mode writes the given bytes unchanged, including an empty text.
  void WriteFile(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string ReadFile() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  std::string path_;
};

// Every field group is moved off its default, with message bytes from 0xE0 up, dl2 at 200, and the
// first and last logo bytes set. A field the save or load drops or resets then makes the
// comparison fail.
DisplayState Unusual() {
  DisplayState s;
  s.variant = 1;
  s.firmwareText = "VFDSIM V9.99";
  s.bootIdentityText = "BOOT 7";
  s.bootMode = true;
  s.settings.baudCode = kBaud38400;
  s.settings.parityCode = kParityOdd;
  s.settings.dataBitsCode = kDataBits7;
  s.settings.disInfo = 1;
  for (size_t i = 0; i < kMessageBytes; ++i) s.settings.message[i] = static_cast<uint8_t>(0xE0 + i);
  s.settings.charSet = 31;
  s.settings.codePage = 12;
  s.settings.dl1 = 4;
  s.settings.dl2 = 200;
  s.settings.commandType = '6';
  s.factory.baudCode = kBaud4800;
  s.factory.commandType = '3';
  s.font.glyphs[0] = {0x80, 0x00, 0x00, 0x00, 0x20};
  s.font.glyphs[223] = {0xFF, 0xFF, 0xFF, 0xFF, 0xE1};
  s.font.userGlyph[0] = true;
  s.font.userGlyph[100] = true;
  s.logo.bytes[0] = 0x01;
  s.logo.bytes[245] = 0xA5;
  s.logo.bytes[kLogoMemoryBytes - 1] = 0x80;
  return s;
}

TEST_F(DisplayStateFileTest, SaveThenLoadGivesTheSameState) {
  const DisplayState saved = Unusual();
  std::string error;
  ASSERT_TRUE(SaveStateFile(path_, saved, error)) << error;
  DisplayState loaded;
  ASSERT_TRUE(LoadStateFile(path_, loaded, error)) << error;
  EXPECT_EQ(loaded, saved);
  // Nothing but the state file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(DisplayStateFileTest, AbsentKeysKeepTheirValueAndUnknownKeysAreIgnored) {
  // Baud code "2" is kBaud19200. Keys that are not present keep Unusual's values, and unknown keys
  // at both levels are passed over.
  WriteFile(R"({"variant": 1, "colour": "green", "settings": {"baudCode": "2", "extra": 5}})");
  DisplayState state = Unusual();
  std::string error;
  ASSERT_TRUE(LoadStateFile(path_, state, error)) << error;
  DisplayState expected = Unusual();
  expected.settings.baudCode = kBaud19200;
  EXPECT_EQ(state, expected);
}

TEST_F(DisplayStateFileTest, PrintableMessageIsKeptAsText) {
  DisplayState state;
  const std::string message = "OPEN 24 HOURS";
  std::copy(message.begin(), message.end(), state.settings.message.begin());
  std::string error;
  ASSERT_TRUE(SaveStateFile(path_, state, error)) << error;
  // Thirteen characters are saved padded with seven spaces to the full twenty.
  EXPECT_NE(ReadFile().find("\"OPEN 24 HOURS       \""), std::string::npos) << ReadFile();
  // A shorter text is padded with spaces.
  WriteFile(R"({"settings": {"message": "OPEN"}})");
  DisplayState loaded;
  ASSERT_TRUE(LoadStateFile(path_, loaded, error)) << error;
  EXPECT_EQ(std::string(loaded.settings.message.begin(), loaded.settings.message.end()),
            "OPEN                ");
}

// Every text must fail with an error naming the file and saying "malformed", and the state must be
// left exactly as it was. So a load takes nothing from a file it refuses. 4294967297 is 2^32+1,
// which would become 1 if cut to 32 bits.
TEST_F(DisplayStateFileTest, MalformedFilesAreRefusedWithTheirNameAndTheStateKept) {
  const char* files[] = {
      "{ not json",
      "[1, 2, 3]",
      R"({"variant": "one"})",
      R"({"variant": 300})",
      // Numbers that only a careless conversion would take for a byte.
      R"({"variant": 4294967297})",
      R"({"variant": 18446744073709551615})",
      R"({"variant": 1.5})",
      R"({"settings": {"charSet": 1e300}})",
      R"({"settings": {"message": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, -1]}})",
      R"({"settings": {"baudCode": "4"}})",
      R"({"settings": {"parityCode": "12"}})",
      R"({"settings": {"dataBitsCode": "9"}})",
      R"({"settings": {"commandType": "8"}})",
      R"({"settings": {"message": [1, 2, 3]}})",
      R"({"settings": {"message": "twenty-one characters"}})",
      R"({"factory": {"baudCode": "x"}})",
      R"({"firmwareText": "THIS TEXT IS TOO LONG FOR THE ANSWER"})",
      R"({"font": []})",
      R"({"font": {"glyphs": ["0000000000"]}})",
      R"({"font": {"userGlyph": "0101"}})",
      R"({"logo": "00"})",
      R"({"logo": ["00", "00"]})",
      R"({"logo": [1, 2, 3, 4, 5, 6, 7, 8]})",
      "",
  };
  for (const char* text : files) {
    WriteFile(text);
    DisplayState state = Unusual();
    std::string error;
    EXPECT_FALSE(LoadStateFile(path_, state, error)) << text;
    EXPECT_NE(error.find(path_), std::string::npos) << error;
    EXPECT_NE(error.find("malformed"), std::string::npos) << error;
    EXPECT_EQ(state, Unusual()) << text;
  }
}

TEST_F(DisplayStateFileTest, LogoPagesWithAWrongDigitAreRefused) {
  // A page is 480 hex digits, two per byte. Only the last digit of the last page is bad, and the
  // error must name that page.
  std::string page(480, '0');
  std::string bad = page;
  bad[479] = 'g';
  std::string text = R"({"logo": [)";
  for (int i = 0; i < 8; ++i) text += "\"" + (i == 7 ? bad : page) + (i == 7 ? "\"" : "\", ");
  text += "]}";
  WriteFile(text);
  DisplayState state = Unusual();
  std::string error;
  EXPECT_FALSE(LoadStateFile(path_, state, error));
  EXPECT_NE(error.find("logo page 7"), std::string::npos) << error;
  EXPECT_EQ(state, Unusual());
}

TEST_F(DisplayStateFileTest, MissingOrNonRegularFilesAreRefusedByName) {
  DisplayState state;
  std::string error;
  EXPECT_FALSE(LoadStateFile(path_, state, error));
  EXPECT_NE(error.find(path_), std::string::npos) << error;
  // A named pipe would hold the simulator's start for good, waiting for a writer.
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  EXPECT_FALSE(LoadStateFile(path_, state, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  // Both failed loads leave the default state as it was.
  EXPECT_EQ(state, DisplayState());
}

// A link planted at the name a careless save would use for its temporary file must not be
// followed: the file it points at stays as it was, and the state lands in a file of its own.
TEST_F(DisplayStateFileTest, SaveFollowsNoLinkPlantedBesideTheFile) {
  const std::string victim = (dir_ / "victim").string();
  std::ofstream(victim) << "precious";
  // The link sits at the file's name with ".tmp" added and points at a file holding "precious".
  fs::create_symlink(victim, path_ + ".tmp");
  std::string error;
  ASSERT_TRUE(SaveStateFile(path_, Unusual(), error)) << error;
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  EXPECT_FALSE(fs::is_symlink(path_));
  DisplayState loaded;
  ASSERT_TRUE(LoadStateFile(path_, loaded, error)) << error;
  EXPECT_EQ(loaded, Unusual());
}

TEST_F(DisplayStateFileTest, FailedSaveSaysWhichFile) {
  const std::string nowhere = (dir_ / "missing-folder" / "display.json").string();
  std::string error;
  EXPECT_FALSE(SaveStateFile(nowhere, Unusual(), error));
  EXPECT_NE(error.find(nowhere), std::string::npos) << error;
  // The error carries the system's reason for the failure as well as the file name.
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace vfd::sim
