// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/choice_lists.h"

#include <gtest/gtest.h>

#include "platform/debug_trace.h"
#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

// Fields count from 1 and are split at every delimiter, so two delimiters together make an empty
// field. A number below 1, a number past the last field, or the field after a trailing delimiter
// each give an empty text.
TEST(FieldOfText, SplitsAsTheListItemsNeed) {
  struct Case {
    const char* text;
    const char* delimiter;
    int n;
    const char* expected;
  };
  const Case cases[] = {
      {"13=Arabic", "=", 1, "13"},
      {"13=Arabic", "=", 2, "Arabic"},
      {"13=Arabic", "=", 3, ""},
      {"a=b=c", "=", 3, "c"},
      {"a==c", "=", 2, ""},       // two delimiters meet: an empty field
      {"a==c", "=", 3, "c"},
      {"=x", "=", 1, ""},
      {"=x", "=", 2, "x"},
      {"a=", "=", 1, "a"},
      {"a=", "=", 2, ""},         // nothing after the last delimiter: no field
      {"a,b", "", 2, "b"},        // an empty delimiter means ","
      {"a;b", ";x", 2, "b"},      // only the first character counts
      {"abc", "=", 1, "abc"},
      {"abc", "=", 0, ""},
      {"abc", "=", -3, ""},
      {"", "=", 1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FieldOfText(c.text, c.delimiter, c.n), c.expected)
        << '"' << c.text << "\" \"" << c.delimiter << "\" " << c.n;
}

// The number must be decimal and fit 0 to 255. Spaces around it are allowed; a missing number, a
// sign, or other characters before the equals sign give no number.
TEST(ItemNumber, IsTheDecimalInFrontOfTheEqualsSign) {
  EXPECT_EQ(ItemNumber("31=USER-Define Character"), 31);
  EXPECT_EQ(ItemNumber("0=USA"), 0);
  EXPECT_EQ(ItemNumber(" 7 = SPAIN"), 7);
  EXPECT_EQ(ItemNumber("255=x"), 255);
  EXPECT_EQ(ItemNumber("256=x"), std::nullopt);
  EXPECT_EQ(ItemNumber("-1=x"), std::nullopt);
  EXPECT_EQ(ItemNumber("USA"), std::nullopt);
  EXPECT_EQ(ItemNumber("=USA"), std::nullopt);
  EXPECT_EQ(ItemNumber("1x=USA"), std::nullopt);
  EXPECT_EQ(ItemNumber(""), std::nullopt);
}

// The character set and command type lists are filled built in, and the code page list starts
// empty, so every code page number converts with the default, shown as 0.
TEST(ChoiceLists, BuiltInContent) {
  const ChoiceLists lists;
  EXPECT_EQ(lists.characterSets.front(), "0=USA");
  EXPECT_EQ(lists.characterSets[13], "13=Arabic");
  EXPECT_EQ(lists.characterSets.back(), "31=USER-Define Character");
  EXPECT_EQ(lists.commandTypes.back(), "7=CD5220");
  EXPECT_EQ(lists.charCodeCount, 0);
  for (const std::string& item : lists.codePages) EXPECT_EQ(item, "");
  EXPECT_EQ(PlatformCodePage(lists, 5), 0);
}

class SetupIniTest : public ::testing::Test {
 protected:
  void Load(std::string_view text) {
    folder_.Write("Setup.ini", text);
    GetInitConfig(folder_.path(), lists_);
  }
  test::TempFolder folder_;
  ChoiceLists lists_;
};

TEST_F(SetupIniTest, WithoutTheFileNothingChanges) {
  GetInitConfig(folder_.path(), lists_);
  EXPECT_EQ(lists_.characterSets[1], "1=FRANCE");
  EXPECT_EQ(lists_.charCodeCount, 0);
}

// Entries are replaced slot by slot in line order, not by their number: "17=Windows-1258" lands in
// slot 1. PlatformCodePage looks the item number up in CHARACTER CODE NUMBER, so 17 gives 1258,
// while 1 (no line), 40 and 255 give 0. "[Character Set]" and "[OTHER]" change nothing.
TEST_F(SetupIniTest, SectionsReplaceEntriesInFileOrder) {
  Load("[COMMAND TYPE]\n0=Native\n1=Second\n"
       "[CHARACTER CODE]\n0=PC437 (USA)\n17=Windows-1258 (Vietnamese)\n31=USER-Define Character\n"
       "[CHARACTER CODE NUMBER]\n0=437\n17=1258\n"
       "[CHARACTER SET]\n0=U.S.A.\n"
       "[Character Set]\n1=ignored: names match exactly\n"
       "[OTHER]\n2=ignored\n");
  EXPECT_EQ(lists_.commandTypes[0], "0=Native");
  EXPECT_EQ(lists_.commandTypes[1], "1=Second");
  EXPECT_EQ(lists_.commandTypes[2], "2=ADM787");  // entries past the file's lines stay
  EXPECT_EQ(lists_.charCodeCount, 3);
  EXPECT_EQ(lists_.codePages[1], "17=Windows-1258 (Vietnamese)");
  EXPECT_EQ(lists_.codePages[3], "");
  EXPECT_EQ(PlatformCodePage(lists_, 17), 1258);
  EXPECT_EQ(PlatformCodePage(lists_, 0), 437);
  EXPECT_EQ(PlatformCodePage(lists_, 1), 0);
  EXPECT_EQ(PlatformCodePage(lists_, 40), 0);   // beyond the table: default conversion
  EXPECT_EQ(PlatformCodePage(lists_, 255), 0);
  EXPECT_EQ(lists_.characterSets[0], "0=U.S.A.");
  EXPECT_EQ(lists_.characterSets[1], "1=FRANCE");
}

TEST_F(SetupIniTest, MalformedLinesAreSkippedWithATraceAndReadingGoesOn) {
  TraceCapture trace;
  // "USA" has no equals sign and "x=USA" has no number, so "3=U.K." is the first line kept and it
  // takes slot 0.
  std::string setup = "[CHARACTER SET]\nUSA\nx=USA\n3=U.K.\n";
  setup += "[CHARACTER CODE]\n";
  // 42 lines for a list that is full after "39=Page", so the lines after that are skipped with a
  // trace.
  for (int i = 0; i < 42; ++i) setup += std::to_string(i) + "=Page\n";
  // 40 is past the number table, so its line is skipped; "abc" and "-3" leave 0 in their slots,
  // while 866 is kept.
  setup += "[CHARACTER CODE NUMBER]\n40=1252\n5=abc\n6\n7=-3\n8=866\n";
  // 19 bytes fit a command type: the second line's last character would be split there.
  setup += "[COMMAND TYPE]\n0=" + std::string(30, 'C') + "\n1=" + std::string(16, 'D') +
           "\xE4\xB8\xAD\n";
  Load(setup);
  EXPECT_EQ(lists_.characterSets[0], "3=U.K.");
  EXPECT_EQ(lists_.characterSets[1], "1=FRANCE");
  EXPECT_TRUE(trace.Contains("Setup.ini [CHARACTER SET]: line \"x=USA\" skipped"));
  EXPECT_EQ(lists_.charCodeCount, kCodePageEntries);
  EXPECT_EQ(lists_.codePages.back(), "39=Page");
  EXPECT_TRUE(trace.Contains("line \"41=Page\" skipped, the list is full"));
  EXPECT_EQ(lists_.codePageNumbers[5], 0);
  EXPECT_EQ(lists_.codePageNumbers[7], 0);
  EXPECT_EQ(lists_.codePageNumbers[8], 866);
  EXPECT_TRUE(trace.Contains("line \"40=1252\" skipped"));
  // Long texts are cut to the entry width at a character boundary; the number stays.
  EXPECT_EQ(lists_.commandTypes[0], "0=" + std::string(17, 'C'));
  EXPECT_EQ(lists_.commandTypes[1], "1=" + std::string(16, 'D'));
  EXPECT_EQ(lists_.commandTypes[2], "2=ADM787");
}

}  // namespace
}  // namespace vfd
