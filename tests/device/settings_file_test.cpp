// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/debug_trace.h"
#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

// The outcome's code, with its reason kept in why.
ResultCode CodeAndReason(const Outcome& outcome, std::string& why) {
  why = outcome.detail;
  return outcome.code;
}

DeviceConfig SampleRecord() {
  DeviceConfig c{};
  c.baudCode = '1';
  c.parityCode = '0';
  c.dataBitsCode = '8';
  c._DisInfo = 1;
  std::memcpy(c.message, "Welcome to our shop     ", sizeof c.message);
  std::strcpy(c.firmwareText, "7QXKRT2(009)");
  c.charSet = 13;
  c.codePage = 25;
  c.DL1 = 3;
  c.DL2 = 17;
  c.commandType = '5';
  c.messageComplete = 1;
  c.variant = 2;
  return c;
}

bool SameBytes(const DeviceConfig& a, const DeviceConfig& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  test::TempFolder folder_;
  DeviceConfig record_ = SampleRecord();
};

TEST_F(SettingsFileTest, ExportWritesTheFixedFormatAndTracesEachValue) {
  TraceCapture trace;
  ASSERT_EQ(ExportSettings(folder_.File("a.cfg"), record_), SUCCESS);
  EXPECT_EQ(folder_.Read("a.cfg"),
            "010149481325050056\r\n"
            "msg=Welcome to our shop     \r\n"
            "DL1=3\r\n"
            "DL2=17\r\n");
  EXPECT_TRUE(trace.Contains("mTmp[0]=01"));
  EXPECT_TRUE(trace.Contains("mTmp[2]=49"));
  EXPECT_TRUE(trace.Contains("mTmp[8]=56"));
}

TEST_F(SettingsFileTest, ExportThenImportGivesBackTheStoredFields) {
  ASSERT_EQ(ExportSettings(folder_.File("a.cfg"), record_), SUCCESS);
  DeviceConfig other{};
  std::strcpy(other.firmwareText, "kept");
  other.messageComplete = 0;
  other.variant = 7;
  ASSERT_EQ(ImportSettings(folder_.File("a.cfg"), other), SUCCESS);
  DeviceConfig expected = record_;
  std::strcpy(expected.firmwareText, "kept");  // not stored in the file
  std::memset(expected.firmwareText + 5, 0, sizeof expected.firmwareText - 5);
  expected.messageComplete = 0;
  expected.variant = 7;
  EXPECT_TRUE(SameBytes(other, expected));
}

TEST_F(SettingsFileTest, ExportStopsTheMessageAtAZeroByte) {
  std::memcpy(record_.message, "Hi\0there", 8);
  ASSERT_EQ(ExportSettings(folder_.File("a.cfg"), record_), SUCCESS);
  EXPECT_NE(folder_.Read("a.cfg").find("\r\nmsg=Hi\r\nDL1="), std::string::npos);
}

TEST_F(SettingsFileTest, ExportRefusesAValueThatDoesNotFitTwoDigits) {
  const std::string file = folder_.Write("a.cfg", "old");
  record_.charSet = 120;  // would shift every value after it
  std::string why;
  EXPECT_EQ(CodeAndReason(ExportSettings(file, record_), why), FILE_WRITE_ERROR);
  EXPECT_EQ(folder_.Read("a.cfg"), "old");
  EXPECT_NE(why.find("the character set value 120 does not fit"), std::string::npos) << why;
  EXPECT_NE(why.find(file + " was not written"), std::string::npos) << why;
}

TEST_F(SettingsFileTest, AnExportThatCannotBeWrittenFailsAndKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const std::string file = folder_.Write("a.cfg", "previous export");
  ASSERT_EQ(chmod(folder_.path().c_str(), 0500), 0);
  const Outcome r = ExportSettings(file, record_);
  ASSERT_EQ(chmod(folder_.path().c_str(), 0700), 0);
  EXPECT_EQ(r, FILE_WRITE_ERROR);
  EXPECT_EQ(folder_.Read("a.cfg"), "previous export");
}

TEST_F(SettingsFileTest, AnExportThatCannotBeReplacedFailsAndKeepsTheOldFile) {
  // No room beside the longest possible name for the temporary file (works for root too).
  const std::string name = std::string(NAME_MAX - 4, 'n') + ".cfg";
  const std::string file = folder_.Write(name, "previous export");
  std::string why;
  EXPECT_EQ(CodeAndReason(ExportSettings(file, record_), why), FILE_WRITE_ERROR);
  EXPECT_EQ(folder_.Read(name), "previous export");
  EXPECT_NE(why.find("File name too long"), std::string::npos) << why;
}

TEST_F(SettingsFileTest, MissingAndEmptyFilesLeaveTheRecordAlone) {
  const DeviceConfig before = record_;
  EXPECT_EQ(ImportSettings(folder_.File("none.cfg"), record_), FILE_NOT_EXIST);
  std::string why;
  EXPECT_EQ(CodeAndReason(ImportSettings(folder_.path(), record_), why), FILE_READ_ERROR);
  EXPECT_NE(why.find(folder_.path() + " is a folder"), std::string::npos) << why;
  // A named pipe would block the import for good waiting for a writer.
  const std::string pipe = folder_.File("pipe.cfg");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(CodeAndReason(ImportSettings(pipe, record_), why), FILE_READ_ERROR);
  EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
  EXPECT_EQ(ImportSettings(folder_.Write("nine.cfg", "010149481"), record_), FILE_EMPTY);
  // CR LF counts as one character, as a text-mode read counts it.
  EXPECT_EQ(ImportSettings(folder_.Write("crlf.cfg", "0101494\r\n"), record_), FILE_EMPTY);
  EXPECT_TRUE(SameBytes(record_, before));
}

struct BadFile {
  const char* name;
  const char* text;
  const char* whyContains;
};

// Names the case in test listings instead of dumping the struct's bytes.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class SettingsFileBadFile : public SettingsFileTest,
                            public ::testing::WithParamInterface<BadFile> {};

TEST_P(SettingsFileBadFile, IsRefusedWithTheReasonAndTheRecordUnchanged) {
  const BadFile& c = GetParam();
  const DeviceConfig before = record_;
  // The parser alone: the bytes, and the name the reason is to give.
  const std::string file = "/media/stick/bad.cfg";
  std::string why;
  EXPECT_EQ(CodeAndReason(ParseSettings(c.text, file, record_), why), FILE_READ_ERROR);
  EXPECT_TRUE(SameBytes(record_, before));
  EXPECT_NE(why.find(file), std::string::npos) << why;
  EXPECT_NE(why.find(c.whyContains), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFileBadFile,
    ::testing::Values(
        BadFile{"TenCharactersShortLine", "0101494800", "line 1: the number line"},
        BadFile{"ShortFirstLine", "01014948000000\r\nmsg=Hello\r\nDL1=1\r\n", "needs 18"},
        BadFile{"LetterInAPiece", "010149481X00000056\r\nmsg=Hello\r\n",
                "characters 9-10 \"1X\""},
        BadFile{"SignInAPiece", "0101-9480000000056\r\n", "characters 5-6"},
        BadFile{"NonNumericDl1", "010149480000000056\r\nmsg=Hello\r\nDL1=three\r\n",
                "line 3: DL1 value \"three\""},
        BadFile{"Dl2OutOfRange", "010149480000000056\r\nDL2=256\r\n", "DL2 value \"256\""},
        // Line codes outside the display's 24 settings: its line frame would be refused.
        BadFile{"BaudOutsideTheSettings", "010152480000000056\r\nmsg=Hello\r\n",
                "the baud rate value 52"},
        BadFile{"ParityOutsideTheSettings", "010149510000000056\r\nmsg=Hello\r\n",
                "the parity value 51"},
        BadFile{"DataBitsOutsideTheSettings", "010149480000000057\r\nmsg=Hello\r\n",
                "the data bits value 57"}),
    [](const auto& info) { return std::string(info.param.name); });

// As the export writes it: nothing of the old message shows behind a shorter one.
TEST_F(SettingsFileTest, AShortMessageIsPaddedWithSpaces) {
  const std::string file =
      folder_.Write("a.cfg", "010049480000000056\r\nMSG=Hello\r\nmsg=ignored\r\n");
  ASSERT_EQ(ImportSettings(file, record_), SUCCESS);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record_.message), 24),
            "Hello                   ");
  EXPECT_EQ(record_._DisInfo, 0);
  EXPECT_EQ(record_.DL1, 3);  // missing lines leave their fields alone
  EXPECT_EQ(record_.DL2, 17);
}

TEST_F(SettingsFileTest, ALongMessageFillsTheFieldAndTrailingBlanksCount) {
  const std::string file = folder_.Write(
      "a.cfg", "010149480000000056\nmsg=ABCDEFGHIJKLMNOPQRSTUVWXYZ\nDL1= \ndl2=4\n");
  ASSERT_EQ(ImportSettings(file, record_), FILE_READ_ERROR);  // "DL1= " is not a number
  const std::string good = folder_.Write(
      "b.cfg", "010149480000000056\nmsg=ABCDEFGHIJKLMNOPQRSTUVWXYZ\nDL1=\ndl2=4\n");
  ASSERT_EQ(ImportSettings(good, record_), SUCCESS);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record_.message), 24),
            "ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_EQ(record_.DL1, 3);  // an empty value leaves the field alone
  EXPECT_EQ(record_.DL2, 4);
  const std::string blanks = folder_.Write("c.cfg", "010149480000000056\r\nmsg=Hi  \r\n");
  ASSERT_EQ(ImportSettings(blanks, record_), SUCCESS);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record_.message), 24), "Hi" + std::string(22, ' '));
}

TEST_F(SettingsFileTest, TheNumberLineFillsTheLineCodesAndIgnoresItsFirstAndEighthValue) {
  const std::string file = folder_.Write("a.cfg", "990051500731069955 extra\r\n");
  ASSERT_EQ(ImportSettings(file, record_), SUCCESS);
  EXPECT_EQ(record_._DisInfo, 0);
  EXPECT_EQ(record_.baudCode, '3');
  EXPECT_EQ(record_.parityCode, '2');
  EXPECT_EQ(record_.charSet, 7);
  EXPECT_EQ(record_.codePage, 31);
  EXPECT_EQ(record_.commandType, '6');
  EXPECT_EQ(record_.dataBitsCode, '7');
}

// The code pages of the configuration page's list, by number: 0 = 437, 9 = 1252, 11 = 1251.
constexpr int32_t kCodePages[] = {437, 932, 850, 860, 863, 865, 852, 866, 857, 1252, 1250, 1251};

// A file with the number line naming code page number codePage, then the message.
std::string FileWith(int codePage, std::string_view message) {
  char numberLine[32];
  std::snprintf(numberLine, sizeof numberLine, "01014948%02d%02d000056", 0, codePage);
  return std::string(numberLine) + "\r\nmsg=" + std::string(message) + "\r\nDL1=0\r\nDL2=0\r\n";
}

// A power-up message typed in an editor in UTF-8 reaches the display in the file's code
// page; a character that code page lacks refuses the file and names both.
TEST_F(SettingsFileTest, AMessageInUtf8IsConvertedToTheFilesCodePage) {
  struct Case {
    const char* name;
    int codePage;          // number in the file
    std::string message;   // as the file holds it
    std::string stored;    // the 24 bytes of the record
    const char* refusal;   // part of the reason, when refused
  };
  const Case cases[] = {
      {"euro sign in 1252", 9, "Price \xE2\x82\xAC 5", "Price \x80 5" + std::string(15, ' '), nullptr},
      {"umlaut in 437", 0, "Gr\xC3\xBC\xC3\x9F" "e", "Gr\x81\xE1" "e" + std::string(19, ' '), nullptr},
      {"Cyrillic in 1251", 11, "\xD0\x9F\xD1\x80\xD0\xB8", "\xCF\xF0\xE8" + std::string(21, ' '), nullptr},
      {"longer than the field after conversion", 9, std::string(23, 'x') + "\xC3\xBC\xC3\xBC",
       std::string(23, 'x') + "\xFC", nullptr},
      {"a number beyond the list: the default, 1252", 31, "\xC3\xBC", "\xFC" + std::string(23, ' '), nullptr},
      {"euro sign in 437", 0, "Price \xE2\x82\xAC 5", "",
       "line 2: the power-up message holds \"\xE2\x82\xAC\" (U+20AC), which code page 437 does not have"},
      {"umlaut in 1251", 11, "K\xC3\xBC" "che", "",
       "holds \"\xC3\xBC\" (U+00FC), which code page 1251 does not have"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceConfig record = SampleRecord();
    const DeviceConfig before = record;
    std::string why;
    const ResultCode r = CodeAndReason(
        ImportSettings(folder_.Write("m.cfg", FileWith(c.codePage, c.message)), record, kCodePages),
        why);
    if (c.refusal) {
      EXPECT_EQ(r, FILE_READ_ERROR);
      EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
      EXPECT_NE(why.find("the settings were not changed"), std::string::npos) << why;
      EXPECT_TRUE(SameBytes(record, before));
    } else {
      ASSERT_EQ(r, SUCCESS) << why;
      EXPECT_EQ(std::string(reinterpret_cast<char*>(record.message), sizeof record.message),
                c.stored);
      EXPECT_EQ(record.codePage, c.codePage);
    }
  }
}

// What the program exports is the code page's own bytes, which are not UTF-8: they read back
// exactly, in any code page, as they did before the conversion existed.
TEST_F(SettingsFileTest, ExportedCodePageBytesReadBackExactly) {
  struct Case {
    uint8_t codePage;
    std::string message;  // padded with blanks to the field's 24 bytes
  };
  const Case cases[] = {
      {0, "Gr\x81\xE1" "e an der Kasse \x9B 1"},  // CP437: ü, ß, ¢
      {9, "Caf\xE9 cr\xE8me \x80 2,50      "},         // CP1252: é, è, €
      {11, "\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0 123456   "},  // CP1251
  };
  for (const Case& c : cases) {
    DeviceConfig exported = SampleRecord();
    exported.codePage = c.codePage;
    const std::string field = (c.message + std::string(sizeof exported.message, ' '))
                                  .substr(0, sizeof exported.message);
    std::memcpy(exported.message, field.data(), field.size());
    const std::string file = folder_.File("x.cfg");
    ASSERT_EQ(ExportSettings(file, exported), SUCCESS);
    DeviceConfig imported = SampleRecord();
    std::string why;
    ASSERT_EQ(CodeAndReason(ImportSettings(file, imported, kCodePages), why), SUCCESS) << why;
    EXPECT_EQ(std::memcmp(imported.message, exported.message, sizeof exported.message), 0)
        << int(c.codePage);
  }
}

}  // namespace
}  // namespace vfd
