// SPDX-License-Identifier: GPL-3.0-or-later
#include "font/font_file.h"

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

// The outcome's code, with its reason kept in why.
ResultCode CodeAndReason(const Outcome& outcome, std::string& why) {
  // Keeps the outcome's detail so a failed assertion can print why, and gives back the code for
  // comparison.
  why = outcome.detail;
  return outcome.code;
}

// A formatted line is 29 characters plus CR LF, 31 bytes; 224 lines of it make the 6944 bytes of a
// complete file.
constexpr char kFreshFirstLine[] = "0x20,0x00,0x00,0x00,0x00,0x00\r\n";
constexpr char kFreshLastLine[] = "0xff,0x00,0x00,0x00,0x00,0x00\r\n";
constexpr size_t kCompleteFileBytes = 6944;

// A table whose every cell differs, with flags in a pattern; no spare glyph bits set.
FontTable Patterned() {
  // Byte 0 is the cell's index, which is below 224, so every cell differs; the fifth byte is
  // masked with 0xE0, and every third cell is disabled.
  FontTable t;
  for (size_t i = 0; i < t.cells.size(); ++i) {
    FontCell& c = t.cells[i];
    c.glyph = {static_cast<uint8_t>(i), static_cast<uint8_t>(~i), static_cast<uint8_t>(i * 7),
               static_cast<uint8_t>(i ^ 0x5A), static_cast<uint8_t>((i * 13) & 0xE0)};
    c.disabled = (i % 3 == 0) ? 1 : 0;
  }
  return t;
}

FontTable AllDisabled() {
  FontTable t;
  for (FontCell& c : t.cells) c.disabled = 1;
  return t;
}

// Only CR LF ends a line: text after the last CR LF is dropped, and LF-only text gives no lines at
// all.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The program's file for a fresh table with line `index` replaced.
std::string FreshFileWithLine(size_t index, const std::string& line) {
  // Relies on a fresh table formatting to 224 lines; `index` is the zero-based line, code minus
  // 0x20.
  std::vector<std::string> lines = Lines(FormatFontFile(FontTable{}));
  lines[index] = line;
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

TEST(FontFile, FreshTableIs224ZeroLinesInCodeOrder) {
  const std::string text = FormatFontFile(FontTable{});
  EXPECT_EQ(text.size(), kCompleteFileBytes);
  EXPECT_TRUE(text.starts_with(kFreshFirstLine));
  EXPECT_TRUE(text.ends_with(kFreshLastLine));
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 224u);
  EXPECT_EQ(lines[0x41 - 0x20], "0x41,0x00,0x00,0x00,0x00,0x00");
}

// The flag is set into the low bit of the fifth field in the text, not into the table: glyph[4]
// stays 0x00 after formatting.
TEST(FontFile, FifthFieldCarriesTheDisabledFlag) {
  FontTable t;
  t.OfCode(0x41).glyph[0] = 0x80;
  EXPECT_EQ(Lines(FormatFontFile(t))[0x21], "0x41,0x80,0x00,0x00,0x00,0x00");
  t.OfCode(0x41).disabled = 1;
  EXPECT_EQ(Lines(FormatFontFile(t))[0x21], "0x41,0x80,0x00,0x00,0x00,0x01");
  EXPECT_EQ(t.OfCode(0x41).glyph[4], 0x00) << "formatting must not change the table";
  EXPECT_EQ(Lines(FormatFontFile(AllDisabled()))[223], "0xff,0x00,0x00,0x00,0x00,0x01");
}

struct RoundTrip {
  const char* name;
  FontTable table;
  FontTable loaded;  // what loading the saved file gives
};

TEST(FontFile, RoundTrips) {
  // Glyph byte 0xE1 has its low bit set, so it is written as 0xe1 and loads as glyph 0xE0 with the
  // flag set.
  FontTable oddFifth;  // only a display's glyph record can set the spare bit
  oddFifth.OfCode(0x30).glyph = {0x11, 0x22, 0x33, 0x44, 0xE1};
  FontTable oddFifthLoaded;
  oddFifthLoaded.OfCode(0x30).glyph = {0x11, 0x22, 0x33, 0x44, 0xE0};
  oddFifthLoaded.OfCode(0x30).disabled = 1;
  // A flag of 2 is written as a set bit and loads back as 1.
  FontTable flagTwo = Patterned();  // any non-zero flag is "disabled"
  flagTwo.OfCode(0x21).disabled = 2;
  FontTable flagTwoLoaded = Patterned();
  flagTwoLoaded.OfCode(0x21).disabled = 1;

  const RoundTrip cases[] = {
      {"fresh", FontTable{}, FontTable{}},
      {"all disabled", AllDisabled(), AllDisabled()},
      {"patterned", Patterned(), Patterned()},
      {"fifth field odd", oddFifth, oddFifthLoaded},
      {"flag 2", flagTwo, flagTwoLoaded},
  };
  for (const RoundTrip& c : cases) {
    const std::string text = FormatFontFile(c.table);
    // Formatting the same table twice must give the same text.
    EXPECT_EQ(text, FormatFontFile(c.table)) << c.name;
    // The target starts patterned, so any cell the load failed to overwrite would show in the
    // comparison.
    FontTable loaded = Patterned();
    std::string why;
    ASSERT_EQ(CodeAndReason(ParseFontFile(text, loaded), why), SUCCESS) << c.name << ": " << why;
    EXPECT_EQ(loaded, c.loaded) << c.name;
  }
}

// 0xE1 loads as flag 1 and glyph 0xE0; clearing the flag writes 0xe0, since the glyph byte's low
// bit is not kept.
TEST(FontFile, EnablingADisabledCellWritesAnEvenFifthField) {
  FontTable t;
  ASSERT_EQ(ParseFontFile(FreshFileWithLine(0x21, "0x41,0x00,0x00,0x00,0x00,0xE1"), t), SUCCESS);
  EXPECT_EQ(t.OfCode(0x41).disabled, 1);
  t.OfCode(0x41).disabled = 0;
  EXPECT_EQ(Lines(FormatFontFile(t))[0x21], "0x41,0x00,0x00,0x00,0x00,0xe0");
}

// The 224 lines with LF are 224 × 30 = 6720 characters; with CR LF the same file is 6944 bytes,
// yet it counts as 6720 characters.
TEST(FontFile, LengthLimitCountsCrLfAsOneCharacter) {
  const std::string crlf = FormatFontFile(Patterned());
  std::string lf;  // the same lines with LF: exactly 6720 characters
  for (const std::string& line : Lines(crlf)) lf += line + "\n";
  ASSERT_EQ(lf.size(), kFontFileMinChars);

  FontTable t;
  EXPECT_EQ(ParseFontFile(lf, t), SUCCESS);
  EXPECT_EQ(t, Patterned());

  FontTable untouched = Patterned();
  std::string why;
  // One character short, 6719, is refused as FILE_EMPTY with the count in the reason, and the
  // table is left as it was.
  EXPECT_EQ(CodeAndReason(ParseFontFile(lf.substr(0, lf.size() - 1), untouched), why), FILE_EMPTY);
  EXPECT_NE(why.find("6719"), std::string::npos) << why;
  // CR LF dropped from the end: 6942 bytes, 6719 characters.
  EXPECT_EQ(ParseFontFile(crlf.substr(0, crlf.size() - 2), untouched), FILE_EMPTY);
  EXPECT_EQ(untouched, Patterned());
}

struct LineCase {
  const char* line;  // line 0 (code 0x20), padded to keep the file complete
  std::array<uint8_t, kGlyphBytes> glyph;
  uint8_t disabled;
};

// Each field value is cut to its low 8 bits (-1 gives 0xFF, 256 gives 0x00), and the fifth field's
// low bit is the flag: 0x05 gives glyph 0x04 and flag 1, decimal 0033 gives 0x20 and flag 1, 0x1e1
// gives 0xE0 and flag 1.
TEST(FontFile, FieldsInEveryNotation) {
  const LineCase cases[] = {
      {"0x20 0x80,0x00,0x00,0x00,0x00", {0x80, 0, 0, 0, 0}, 0},  // a space for the first comma
      {"0032,0128,0001,0002,0003,0033", {0x80, 1, 2, 3, 0x20}, 1},  // decimal
      {"0x20,0X1f,x2E,X3d,$4C,0xe0   ", {0x1F, 0x2E, 0x3D, 0x4C, 0xE0}, 0},
      {"0x20, 0x01 , 0x02,\t0x03,0x04 ,0x05", {1, 2, 3, 4, 4}, 1},
      {"0x20,+0x10,-1,-0x80,256,0x1e1", {0x10, 0xFF, 0x80, 0x00, 0xE0}, 1},
      {"any,0x01,0x02,0x03,0x04,0x06,extra", {1, 2, 3, 4, 6}, 0},  // field 0 is not read
  };
  for (const LineCase& c : cases) {
    std::string line = c.line;
    // Shorter lines are padded to 29, the length of a formatted line, so the file keeps its 6720
    // characters.
    line.resize(std::max<size_t>(line.size(), 29), ' ');
    FontTable t;
    std::string why;
    ASSERT_EQ(CodeAndReason(ParseFontFile(FreshFileWithLine(0, line), t), why), SUCCESS) << c.line << ": " << why;
    EXPECT_EQ(t.At(0, 0).glyph, c.glyph) << c.line;
    EXPECT_EQ(t.At(0, 0).disabled, c.disabled) << c.line;
  }
}

TEST(FontFile, LinesArePlacedByPositionNotByCode) {
  std::vector<std::string> lines = Lines(FormatFontFile(FontTable{}));
  lines[0] = "0xff,0x01,0x00,0x00,0x00,0x00";
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  text += "0x20,0xff,0xff,0xff,0xff,0xff\r\nnot a line at all\r\n";  // beyond 224: ignored
  FontTable t;
  ASSERT_EQ(ParseFontFile(text, t), SUCCESS);
  EXPECT_EQ(t.OfCode(0x20).glyph[0], 0x01);
  EXPECT_EQ(t.OfCode(0xFF).glyph[0], 0x00);
}

// The file has no spare byte, so loading leaves each cell's spare byte as the table held it.
TEST(FontFile, LoadKeepsTheSpareByte) {
  FontTable t;
  t.OfCode(0x50).spare = 0x77;
  ASSERT_EQ(ParseFontFile(FormatFontFile(Patterned()), t), SUCCESS);
  EXPECT_EQ(t.OfCode(0x50).spare, 0x77);
  EXPECT_EQ(t.OfCode(0x50).glyph, Patterned().OfCode(0x50).glyph);
}

struct BadFile {
  const char* name;
  std::string text;
  ResultCode result;
  const char* why;  // part of the explanation
};

TEST(FontFile, RefusedFilesLeaveTheTableAsItWas) {
  // Each line is 80 + 14 characters plus CR LF counted as one, 95 in all; 100 of them are 9500
  // characters, above the minimum, yet only 100 lines.
  std::string longLines;  // enough characters, too few lines
  for (int i = 0; i < 100; ++i) longLines += std::string(80, ' ') + "0x20,0,0,0,0,0\r\n";
  const BadFile cases[] = {
      {"empty", "", FILE_EMPTY, "0 characters"},
      {"a number that is none", FreshFileWithLine(5, "0x25,0x00,0x0g,0x00,0x00,0x00"),
       FILE_READ_ERROR, "line 6: field 3 \"0x0g\""},
      {"too few fields", FreshFileWithLine(223, "0xff,0x00,0x00,0x00,0x00      "),
       FILE_READ_ERROR, "line 224: has 5 fields"},
      {"an empty field", FreshFileWithLine(1, "0x21,0x00,,0x00,0x00,0x00    "), FILE_READ_ERROR,
       "line 2: field 3 \"\""},
      {"a prefix without digits", FreshFileWithLine(2, "0x22,0x,0x00,0x00,0x00,0x00  "),
       FILE_READ_ERROR, "line 3"},
      {"a number beyond 32 bits", FreshFileWithLine(3, "0x23,0x100000000,0,0,0,0     "),
       FILE_READ_ERROR, "line 4"},
      {"too few lines", longLines, FILE_READ_ERROR, "100 lines"},
  };
  for (const BadFile& c : cases) {
    FontTable t = Patterned();
    std::string why;
    EXPECT_EQ(CodeAndReason(ParseFontFile(c.text, t), why), c.result) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    // Every refusal leaves the whole table unchanged, not just the cells before the bad line.
    EXPECT_EQ(t, Patterned()) << c.name;
  }
}

TEST(FontFile, SaveAndLoadThroughFiles) {
  test::TempFolder folder;
  const std::string path = folder.File("a.luf");
  // A saved file is exactly the formatted text, and loading it gives the table back.
  ASSERT_EQ(SaveFontFile(path, Patterned()), SUCCESS);
  EXPECT_EQ(folder.Read("a.luf"), FormatFontFile(Patterned()));
  FontTable t;
  ASSERT_EQ(LoadFontFile(path, t), SUCCESS);
  EXPECT_EQ(t, Patterned());

  EXPECT_EQ(SaveFontFile("", t), FILE_NAME_EMPTY);
  std::string why;
  // A path whose folder does not exist is refused with a non-empty reason.
  EXPECT_EQ(CodeAndReason(SaveFontFile(folder.File("no/such/folder.luf"), t), why), FILE_WRITE_ERROR);
  EXPECT_FALSE(why.empty());
}

TEST(FontFile, LoadRefusesWhatIsNoFontFileAndKeepsTheTable) {
  test::TempFolder folder;
  const std::string fifo = folder.File("pipe.luf");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    ResultCode result;
  };
  const Case cases[] = {
      {folder.File("missing.luf"), FILE_NOT_EXIST},
      {folder.path(), FILE_READ_ERROR},  // a folder is no file
      {fifo, FILE_READ_ERROR},  // never blocks waiting for a writer
      {folder.Write("short.luf", "0x20,0x00\r\n"), FILE_EMPTY},
      {folder.Write("big.luf", std::string(2 * 1024 * 1024, '0')), FILE_READ_ERROR},
  };
  for (const Case& c : cases) {
    FontTable t = Patterned();
    std::string why;
    EXPECT_EQ(CodeAndReason(LoadFontFile(c.path, t), why), c.result) << c.path;
    // Each refusal's reason names the path it was given.
    EXPECT_NE(why.find(c.path), std::string::npos) << why;
    EXPECT_EQ(t, Patterned()) << c.path;
  }
}

}  // namespace
}  // namespace vfd
