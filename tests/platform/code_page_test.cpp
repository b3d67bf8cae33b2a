#include "platform/code_page.h"

#include <gtest/gtest.h>

#include "platform/debug_trace.h"

namespace vfd {
namespace {

struct RoundTrip {
  int codePage;
  const char* utf8;
  const char* bytes;
};

// Names the case in test listings instead of dumping the struct's bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << "CP" << c.codePage; }

class CodePageRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CodePageRoundTrip, EncodesAndDecodesTheSameCharacters) {
  const RoundTrip& c = GetParam();
  EXPECT_EQ(EncodeToCodePage(c.codePage, c.utf8), c.bytes);
  EXPECT_EQ(DecodeFromCodePage(c.codePage, c.bytes), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CodePageRoundTrip,
    ::testing::Values(RoundTrip{0, "Caf\u00e9 \u20ac5", "Caf\xE9 \x80" "5"},  // default: CP1252
                      RoundTrip{1252, "\u00c4\u00d6\u00dc", "\xC4\xD6\xDC"},
                      RoundTrip{437, "\u00c7\u00fc\u2591", "\x80\x81\xB0"},
                      RoundTrip{866, "\u041f\u0440\u0438", "\x8F\xE0\xA8"},
                      RoundTrip{950, "\u4e2d\u6587", "\xA4\xA4\xA4\xE5"},
                      RoundTrip{936, "\u4e2d\u6587", "\xD6\xD0\xCE\xC4"},
                      RoundTrip{28605, "\u20ac", "\xA4"},
                      RoundTrip{1258, "Vi\u1ec7t", "Vi\xEA\xF2t"}));

TEST(CodePageCharset, NamesTheCharsetUsedAndFallsBackToTheDefault) {
  EXPECT_EQ(CodePageCharset(0), "CP1252");
  EXPECT_EQ(CodePageCharset(950), "CP950");
  EXPECT_EQ(CodePageCharset(28591), "ISO-8859-1");
  TraceCapture trace;
  EXPECT_EQ(CodePageCharset(4242), "CP1252");
  EXPECT_TRUE(trace.Contains("4242"));
  // An unknown code page converts as the default one.
  EXPECT_EQ(EncodeToCodePage(4242, "\u00e9"), "\xE9");
}

TEST(CodePageConversion, UnrepresentableAndInvalidInputBecomesQuestionMarks) {
  EXPECT_EQ(EncodeToCodePage(1252, "a\u4e2db"), "a?b");
  // A stray continuation byte, a cut sequence before an ASCII letter, an overlong form.
  EXPECT_EQ(EncodeToCodePage(1252, "\x80x\xE2\x82y\xC0\xAF"), "?x?" "?y??");
  // 0x81 is not assigned in CP1252; a lone lead byte at the end of CP950 text is cut.
  EXPECT_EQ(DecodeFromCodePage(1252, "a\x81z"), "a?z");
  EXPECT_EQ(DecodeFromCodePage(950, "\xA4\xA4\xA4"), "\u4e2d?");
}

TEST(CodePageConversion, EncodingCutsAtACharacterBoundary) {
  // Each Chinese character is two bytes in CP950: 5 bytes hold two of them, never half.
  EXPECT_EQ(EncodeToCodePage(950, "\u4e2d\u6587\u5b57", 5), "\xA4\xA4\xA4\xE5");
  EXPECT_EQ(EncodeToCodePage(950, "a\u4e2d", 2), "a");
  EXPECT_EQ(EncodeToCodePage(950, "\u4e2d", 0), "");
  // 24 bytes: the message field. Twelve two-byte characters fill it, the 13th is left out.
  std::string thirteen;
  for (int i = 0; i < 13; ++i) thirteen += "\u4e2d";
  EXPECT_EQ(EncodeToCodePage(950, thirteen, 24).size(), 24u);
  EXPECT_EQ(EncodeToCodePage(950, "x" + thirteen, 24).size(), 23u);
}

TEST(CutUtf8, NeverSplitsASequence) {
  struct Case {
    const char* text;
    size_t max;
    const char* expected;
  };
  const Case cases[] = {
      {"abc", 5, "abc"},          {"abc", 2, "ab"},
      {"a\u00e9", 2, "a"},         {"a\u00e9", 3, "a\u00e9"},
      {"\u4e2d\u6587", 5, "\u4e2d"}, {"\u4e2d", 0, ""},
      {"\U0001F600x", 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CutUtf8(c.text, c.max), c.expected) << c.text << c.max;
}

}  // namespace
}  // namespace vfd
