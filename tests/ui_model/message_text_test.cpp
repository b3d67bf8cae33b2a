// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/message_text.h"

#include <cstring>

#include <gtest/gtest.h>

namespace vfd {
namespace {

// The whole message field as raw bytes, padding included, so each test sees every byte the
// conversion wrote.
std::string MessageField(const DeviceConfig& c) {
  return std::string(reinterpret_cast<const char*>(c.message), sizeof c.message);
}

TEST(MessageText, TextGoesInFrontOfASpaceFilledField) {
  DeviceConfig c{};
  std::memset(c.message, 'x', sizeof c.message);
  // "Café" is 4 bytes in code page 1252, and the 24-byte field gets 20 spaces after it.
  TextToMessage("Caf\u00e9", 1252, c);
  EXPECT_EQ(MessageField(c), "Caf\xE9" + std::string(20, ' '));
  EXPECT_EQ(c.firmwareText[0], '\0');  // nothing written past the field
}

TEST(MessageText, AMultiByteConversionIsCutAtACharacterBoundary) {
  DeviceConfig c{};
  std::string text = "a";
  for (int i = 0; i < 12; ++i) text += "\u4e2d";  // 1 + 24 bytes in CP950
  // "a" plus 12 two-byte characters is 25 bytes for a 24-byte field. The 12th character would be
  // split, so 11 are kept (23 bytes) and one space fills the field.
  TextToMessage(text, 950, c);
  std::string expected = "a";
  for (int i = 0; i < 11; ++i) expected += "\xA4\xA4";
  EXPECT_EQ(MessageField(c), expected + " ");
}

TEST(MessageText, TheFieldShowsItsFirst21BytesInTheCodePage) {
  DeviceConfig c{};
  std::memcpy(c.message, "\x80 Price 12,50    END!", 21);
  std::memcpy(c.message + 21, "XYZ", 3);
  // MessageToText reads 21 bytes, so "XYZ" in bytes 22 to 24 is not shown; the later check shows
  // that it also stops at a NUL byte.
  EXPECT_EQ(MessageToText(c, 0), "\u20ac Price 12,50    END!");  // default: CP1252
  EXPECT_EQ(MessageToText(c, 866), "\u0410 Price 12,50    END!");
  std::memcpy(c.message, "Hi\0", 3);
  EXPECT_EQ(MessageToText(c, 1252), "Hi");
}

TEST(MessageText, RoundTripKeepsTrailingSpaces) {
  DeviceConfig c{};
  TextToMessage("\u4e2d\u6587 ", 936, c);
  // Two two-byte characters and a space make 5 bytes; the 21 bytes read back are these plus 16
  // padding spaces.
  EXPECT_EQ(MessageToText(c, 936), "\u4e2d\u6587 " + std::string(16, ' '));
}

}  // namespace
}  // namespace vfd
