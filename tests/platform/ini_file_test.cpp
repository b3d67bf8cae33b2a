// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ini_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

// The sample mixes a byte-order mark, CRLF and LF line ends, a second key differing only in case,
// a repeated section under another case, and a line without '='.
constexpr char kSample[] =
    "\xEF\xBB\xBF; texts of the window\r\n"
    "[Texts]\r\n"
    "  Title = Pole Display  \r\n"
    "title=second title, never seen\r\n"
    "# another comment\r\n"
    "Note=a; b # c\r\n"
    "Empty=\r\n"
    "Count=42\r\n"
    "Negative=-7\r\n"
    "Plus=+3\r\n"
    "Words=12abc\r\n"
    "Huge=99999999999\r\n"
    "Blank=   \r\n"
    "NoEquals\r\n"
    "\r\n"
    "[List]\n"
    "0 = USA\n"
    "1=FRANCE\n"
    "[texts]\n"
    "Late=only in the repeated section\n"
    "[Other]\n"
    "Value=x\n";

// Each test gets a freshly parsed copy of the sample.
class IniFileTest : public ::testing::Test {
 protected:
  IniFile ini_ = IniFile::Parse(kSample);
};

// "title=second title" sits after "Title" in the same section. A case-insensitive match stops at
// the first one, so the first value is returned.
TEST_F(IniFileTest, NamesMatchWithoutRegardToCaseAndTheFirstMatchWins) {
  EXPECT_EQ(ini_.ReadString("TEXTS", "TITLE", "d"), "Pole Display");
  EXPECT_EQ(ini_.ReadString("texts", "title", "d"), "Pole Display");
  // A repeated section header is not seen by look-ups.
  EXPECT_EQ(ini_.ReadString("Texts", "Late", "missing"), "missing");
}

TEST_F(IniFileTest, MissingSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(ini_.ReadString("Nowhere", "Title", "fallback"), "fallback");
  EXPECT_EQ(ini_.ReadString("Texts", "Nothing", "fallback"), "fallback");
  // A line without '=' is no key.
  EXPECT_EQ(ini_.ReadString("Texts", "NoEquals", "fallback"), "fallback");
  // A key that is present with an empty value is not missing.
  EXPECT_EQ(ini_.ReadString("Texts", "Empty", "fallback"), "");
  // "Blank=   " trims to an empty value, but the key exists, so the default is not used.
  EXPECT_EQ(ini_.ReadString("Texts", "Blank", "fallback"), "");
}

TEST_F(IniFileTest, InlineCommentMarksStayPartOfTheValue) {
  // ';' and '#' start a comment only at the start of a line, never inside a value.
  EXPECT_EQ(ini_.ReadString("Texts", "Note", ""), "a; b # c");
}

TEST_F(IniFileTest, IntegersAreTheWholeValueOrTheDefault) {
  struct Case {
    const char* key;
    int expected;
  };
  // Only a whole, optionally signed decimal that fits an int is accepted. "12abc" has trailing
  // text, 99999999999 is beyond int, and empty or wordy values all fall back to 5.
  const Case cases[] = {
      {"Count", 42}, {"Negative", -7}, {"Plus", 3},    {"Words", 5},
      {"Huge", 5},   {"Empty", 5},     {"Title", 5},   {"Missing", 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini_.ReadInteger("Texts", c.key, 5), c.expected) << c.key;
  // 42 reads as true. "Words" cannot be read as a number, so the default is returned either way,
  // and 0 reads as false.
  EXPECT_TRUE(ini_.ReadBool("Texts", "Count", false));
  EXPECT_TRUE(ini_.ReadBool("Texts", "Words", true));
  EXPECT_FALSE(ini_.ReadBool("Texts", "Words", false));
  EXPECT_FALSE(IniFile::Parse("[a]\nflag=0\n").ReadBool("A", "FLAG", true));
  // Two signs in a row are not a number.
  EXPECT_EQ(IniFile::Parse("[a]\nv=+-5\n").ReadInteger("a", "v", 9), 9);
}

TEST_F(IniFileTest, SectionNamesAndLinesKeepFileOrder) {
  EXPECT_EQ(ini_.SectionNames(), (std::vector<std::string>{"Texts", "List", "Other"}));
  EXPECT_EQ(ini_.SectionLines("LIST"), (std::vector<std::string>{"0 = USA", "1=FRANCE"}));
  const std::vector<std::string> texts = ini_.SectionLines("Texts");
  // Of the 13 lines under [Texts], the comment and the blank line are dropped. The keys of the
  // later [texts] section are not appended, so 11 lines remain, trimmed of surrounding blanks.
  ASSERT_EQ(texts.size(), 11u);  // comments and blank lines are no lines
  EXPECT_EQ(texts.front(), "Title = Pole Display");
  EXPECT_EQ(texts.back(), "NoEquals");
  EXPECT_TRUE(ini_.SectionLines("Nowhere").empty());
}

// Each piece is malformed in its own way: a key before any header, an unclosed header, an empty
// header, an empty key, a 100000-byte value, control and high bytes in a name, an embedded NUL,
// stray CRs, and a last header with no newline after it.
TEST(IniFileParse, MalformedInputNeverThrowsAndKeepsWhatItCan) {
  const std::string longValue(100000, 'x');
  const std::string text = std::string("key=before any section\n[broken\nk=v\n[]\n=novalue\n") +
                           "[ok]\nk=" + longValue + "\n[\x01\xFF]\nz\0z=1\n" + "\r\r\n[tail]";
  const IniFile ini = IniFile::Parse(std::string_view(text.data(), text.size()));
  EXPECT_EQ(ini.ReadString("ok", "k", ""), longValue);
  EXPECT_EQ(ini.ReadString("", "", "d"), "novalue");
  EXPECT_EQ(ini.ReadString("broken", "k", "d"), "d");
  // The sections keep file order. "[broken" never became a section, while "[]" did, with the name
  // "".
  EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"", "ok", "\x01\xFF", "tail"}));
  EXPECT_TRUE(IniFile::Parse("").SectionNames().empty());
}

// Load returns a value on success. On failure it returns nothing and fills the WholeFile with an
// error kind and a reason.
TEST(IniFileLoad, ReadsAFileAndSaysWhyOneIsRefused) {
  test::TempFolder folder;
  const std::string good = folder.Write("a.ini", "[S]\nk=v\n");
  std::optional<IniFile> ini = IniFile::Load(good);
  ASSERT_TRUE(ini);
  EXPECT_EQ(ini->ReadString("s", "K", ""), "v");

  WholeFile failure;
  EXPECT_FALSE(IniFile::Load(folder.File("none.ini"), &failure));
  EXPECT_EQ(failure.error, WholeFileError::kMissing);

  // One byte beyond kMaxFileBytes is enough to refuse the file, and the reason names it.
  const std::string big = folder.Write("big.ini", std::string(IniFile::kMaxFileBytes + 1, 'x'));
  EXPECT_FALSE(IniFile::Load(big, &failure));
  EXPECT_EQ(failure.error, WholeFileError::kTooLarge);
  EXPECT_NE(failure.why.find("big.ini"), std::string::npos) << failure.why;

  // A named pipe in place of the file would hold the window's start for good.
  const std::string pipe = folder.File("pipe.ini");
  // The test only finishes if Load classifies the FIFO as not a regular file without waiting on it
  // for data.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(IniFile::Load(pipe, &failure));
  EXPECT_EQ(failure.error, WholeFileError::kNotRegular);
}

}  // namespace
}  // namespace vfd
