// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/code_page.h"

#include <cstdint>
#include <vector>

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
}

TEST(CodePageConversion, BytesTheCodePageDoesNotMapAreKeptAsPrivateUseCharacters) {
  // 0x81 is not assigned in CP1252; a lone lead byte at the end of CP950 text is cut; a
  // lead byte of CP932 before a byte that cannot follow it.
  EXPECT_EQ(DecodeFromCodePage(1252, "a\x81z"), "a\uF781z");
  EXPECT_EQ(DecodeFromCodePage(950, "\xA4\xA4\xA4"), "\u4e2d\uF7A4");
  EXPECT_EQ(DecodeFromCodePage(932, "\x82\x20"), "\uF782 ");
  EXPECT_EQ(EncodeToCodePage(1252, "a\uF781z\uF700"), std::string("a\x81z\0", 4));
  EXPECT_EQ(EncodeToCodePage(950, "\uF7A4"), "\xA4");
}

// Every code page that Setup.ini offers for the message, and 0 (the default).
constexpr int kSetupCodePages[] = {0,   437,  932,  850,  860,  863,  865,  852,   866,  857,
                                   1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258, 737,
                                   862,  864,  858,  28605, 936, 950,  775,  855,  869,  874};

// Byte strings a display may hold: every byte value in order and backwards (each byte
// after each of two neighbours, lead bytes at the end), and a fixed scramble of them.
std::vector<std::string> HeldBytes() {
  std::string up;
  for (int b = 0; b <= 0xFF; ++b) up.push_back(static_cast<char>(b));
  std::string scrambled;
  uint32_t x = 12345;
  for (int i = 0; i < 4096; ++i) {
    x = x * 1103515245u + 12345u;
    scrambled.push_back(static_cast<char>(x >> 16));
  }
  return {up, std::string(up.rbegin(), up.rend()), scrambled, "\xEA\xF2", "A\xEC"};
}

class EveryCodePage : public ::testing::TestWithParam<int> {};

TEST_P(EveryCodePage, BytesDecodedAndEncodedAgainStayTheSame) {
  for (const std::string& bytes : HeldBytes()) {
    const std::string text = DecodeFromCodePage(GetParam(), bytes);
    const std::string back = EncodeToCodePage(GetParam(), text);
    ASSERT_EQ(back.size(), bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
      ASSERT_EQ(back[i], bytes[i]) << "byte " << i << " of " << bytes.size();
  }
}

INSTANTIATE_TEST_SUITE_P(SetupIni, EveryCodePage, ::testing::ValuesIn(kSetupCodePages),
                         [](const auto& info) { return "CP" + std::to_string(info.param); });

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

// Exact encoding: every character in the code page, or the first that is not.
TEST(EncodeExactly, GivesTheBytesOrTheFirstCharacterTheCodePageLacks) {
  struct Case {
    int codePage;
    const char* utf8;
    const char* bytes;
    char32_t lacking;  // 0: none
  };
  const Case cases[] = {
      {1252, "\xE2\x82\xAC 5", "\x80 5", 0},                  // the euro sign
      {0, "Gr\xC3\xBC\xC3\x9F" "e", "Gr\xFC\xDF" "e", 0},      // the default: CP1252
      {437, "Gr\xC3\xBC\xC3\x9F" "e", "Gr\x81\xE1" "e", 0},    // the same letters in CP437
      {437, "5 \xE2\x82\xAC", "", 0x20AC},                     // CP437 has no euro sign
      {1251, "\xC3\xBC \xD0\x96", "", 0xFC},                   // the first lacking one
      {850, "a\xF0\x9F\x98\x80", "", 0x1F600},                 // no code page has an emoji
      {437, "plain", "plain", 0},
  };
  for (const Case& c : cases) {
    const ExactEncoding e = EncodeExactly(c.codePage, c.utf8);
    EXPECT_EQ(e.bytes, c.bytes) << c.codePage << " " << c.utf8;
    EXPECT_EQ(e.lacking.value_or(0), c.lacking) << c.codePage << " " << c.utf8;
  }
  // A double-byte code page is cut at a whole character.
  EXPECT_EQ(EncodeExactly(950, "\xE4\xB8\xAD\xE6\x96\x87", 3).bytes, "\xA4\xA4");
}

TEST(IsValidUtf8, AcceptsWellFormedTextOnly) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"ascii", true},
      {"\xC3\xBC", true},
      {"\xE2\x82\xAC", true},
      {"\xF0\x9F\x98\x80", true},
      {"\x81", false},                 // a CP437 ü alone: a continuation byte without a lead
      {"Gr\x81\xE1" "e", false},       // CP437 bytes as the program exports them
      {"\xFC", false},                 // a CP1252 ü
      {"\xC3", false},                 // cut short
      {"\xC0\xAF", false},             // overlong
      {"\xE0\x80\xAF", false},         // overlong
      {"\xED\xA0\x80", false},         // a surrogate
      {"\xF4\x90\x80\x80", false},     // beyond U+10FFFF
      {"\xC3\xBC\xBC", false},         // a stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace vfd
