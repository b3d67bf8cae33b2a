// SPDX-License-Identifier: GPL-3.0-or-later
// Line-settings texts and the line codes of the two display variants.
#include "device/settings_text.h"

#include <gtest/gtest.h>

#include "fake_link_port.h"

namespace vfd {
namespace {

// Builds a record with only the three line codes set. Every other field is zero.
DeviceConfig Codes(char baud, char parity, char dataBits) {
  DeviceConfig c{};
  c.baudCode = baud;
  c.parityCode = parity;
  c.dataBitsCode = dataBits;
  return c;
}

// Baud codes `'0'`–`'3'` map to 4800–38400 and parity codes `'0'`–`'2'` map to n/e/o. Data bits
// `'7'` and `'8'` appear as digits, and the stop bit `1` is always added. An unknown baud leaves
// its comma behind, as in `",n,8,1"`. An unknown parity or data-bits code drops its field together
// with its comma.
TEST(SettingsTextTest, BuiltFromTheRecordCodes) {
  struct Case {
    char baud, parity, dataBits;
    const char* lower;
    const char* upper;  // the probe's and the external writer's spelling
  };
  const Case cases[] = {
      {'0', '0', '8', "4800,n,8,1", "4800,N,8,1"},   {'1', '0', '8', "9600,n,8,1", "9600,N,8,1"},
      {'2', '1', '8', "19200,e,8,1", "19200,E,8,1"}, {'3', '2', '7', "38400,o,7,1", "38400,O,7,1"},
      // A code outside its range adds nothing for its field.
      {'4', '0', '8', ",n,8,1", ",N,8,1"},           {'1', '3', '8', "9600,8,1", "9600,8,1"},
      {'1', '0', '9', "9600,n,1", "9600,N,1"},       {'\0', '\0', '\0', ",1", ",1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsTextFromCodes(c.baud, c.parity, c.dataBits, ParityLetters::kLower), c.lower)
        << c.baud << c.parity << c.dataBits;
    EXPECT_EQ(SettingsTextFromCodes(c.baud, c.parity, c.dataBits, ParityLetters::kUpper), c.upper)
        << c.baud << c.parity << c.dataBits;
  }
}

// The attempt index is baud × 6 + parity × 2, plus 1 for 7 data bits. For example, 19200,E,7 is 2
// × 6 + 1 × 2 + 1 = 15.
TEST(SettingsTextTest, ProbeTriesBaudThenParityThenDataBits) {
  const char* expected[kProbeSettingsCount] = {
      "4800,N,8,1",  "4800,N,7,1",  "4800,E,8,1",  "4800,E,7,1",  "4800,O,8,1",  "4800,O,7,1",
      "9600,N,8,1",  "9600,N,7,1",  "9600,E,8,1",  "9600,E,7,1",  "9600,O,8,1",  "9600,O,7,1",
      "19200,N,8,1", "19200,N,7,1", "19200,E,8,1", "19200,E,7,1", "19200,O,8,1", "19200,O,7,1",
      "38400,N,8,1", "38400,N,7,1", "38400,E,8,1", "38400,E,7,1", "38400,O,8,1", "38400,O,7,1",
  };
  for (size_t i = 0; i < kProbeSettingsCount; ++i)
    EXPECT_EQ(ProbeSettingsText(i), expected[i]) << "attempt " << i + 1;
}

// The parity letter may be either case. The factory text sits at index 6, the 9600,N,8,1 slot. Any
// text not exactly in the 24-entry table gets no attempt, including a trailing space, 2 stop bits
// or an unlisted baud.
TEST(SettingsTextTest, ProbeAttemptOfATextInEitherCase) {
  EXPECT_EQ(ProbeAttemptOf("4800,N,8,1"), 0u);
  EXPECT_EQ(ProbeAttemptOf("9600,e,7,1"), 9u);
  EXPECT_EQ(ProbeAttemptOf("38400,n,8,1"), 18u);
  EXPECT_EQ(ProbeAttemptOf("38400,O,7,1"), 23u);
  EXPECT_EQ(ProbeAttemptOf(kFactorySettingsText), 6u);
  for (const char* never : {"", "115200,n,8,1", "9600,N,8,2", "9600,N,8", "9600,N,8,1 ", "9600"})
    EXPECT_EQ(ProbeAttemptOf(never), std::nullopt) << never;
}

// Variant 1 maps baud 0→1, 1→0, 2→7, 3→6 and parity 0→1, 1→3, 2→5. Data bits and every other
// variant pass through unchanged.
TEST(SettingsTextTest, Variant1TranslatesBaudAndParityOnly) {
  struct Case {
    char baud, parity;
    int32_t variant;
    char wireBaud, wireParity;
  };
  const Case cases[] = {
      {'0', '0', 1, '1', '1'}, {'1', '1', 1, '0', '3'}, {'2', '2', 1, '7', '5'},
      {'3', '0', 1, '6', '1'},
      {'0', '0', 0, '0', '0'}, {'2', '1', 0, '2', '1'}, {'3', '2', 2, '3', '2'},
      // Codes outside the tables go out as they are.
      {'5', '4', 1, '5', '4'},
  };
  for (const Case& c : cases) {
    const LineCodes codes = DisplayLineCodes(Codes(c.baud, c.parity, '7'), c.variant);
    EXPECT_EQ(codes.baud, c.wireBaud) << c.baud << " variant " << c.variant;
    EXPECT_EQ(codes.parity, c.wireParity) << c.parity << " variant " << c.variant;
    EXPECT_EQ(codes.dataBits, '7');
  }
}

// The line frame is `02 F6` followed by the data-bits, baud and parity code bytes. Variant 0 sends
// `'8' '2' '1'`, while variant 1 sends `'8' '7' '3'`.
TEST(SettingsTextTest, LineFrameOfBothVariants) {
  const DeviceConfig config = Codes('2', '1', '8');  // 19200,e,8
  EXPECT_EQ(test::Hex(LineFrame(DisplayLineCodes(config, 0))), "02 F6 38 32 31");
  EXPECT_EQ(test::Hex(LineFrame(DisplayLineCodes(config, 1))), "02 F6 38 37 33");
}

}  // namespace
}  // namespace vfd
