// SPDX-License-Identifier: GPL-3.0-or-later
// Frames are copies of the table entries with the data at Data_Pos, cut to the length.
#include "device/frame_builder.h"

#include <gtest/gtest.h>

#include <numeric>

#include "fake_link_port.h"

namespace vfd {
namespace {

using test::Hex;

// Each command's data byte lands at its Data_Pos inside the table's template, and the template's
// other bytes stay as they are.
TEST(FrameBuilderTest, DataGoesAtDataPos) {
  EXPECT_EQ(Hex(BuildFrame(kCmdIdentityQuery)), "02 F5 01 00 00");
  EXPECT_EQ(Hex(BuildFrame(kCmdDisplayInfo, 1)), "02 F4 03 01 00");
  // The value 31 shows as 1F at offset 3, and the template's closing 03 stays after it.
  EXPECT_EQ(Hex(BuildFrame(kCmdCharacterSet, 31)), "02 05 54 1F 03");
  EXPECT_EQ(Hex(BuildFrame(kCmdCommandType, '7')), "02 05 43 37 03");
  EXPECT_EQ(Hex(BuildFrame(kCmdClearByte)), "0C");
  EXPECT_EQ(Hex(BuildFrame(kCmdBootProbe)), "40 F0 00 00 00 00 00 00");
}

TEST(FrameBuilderTest, MessageFrameKeepsItsEnd) {
  std::vector<uint8_t> text(20);
  // Fills the text with 'A' through 'T', so every byte differs and a shifted copy would fail the
  // std::equal check.
  std::iota(text.begin(), text.end(), uint8_t{'A'});
  const std::vector<uint8_t> frame = BuildFrame(kCmdMessage, text);
  // 24 bytes: the 3-byte header, the 20 text bytes at offsets 3 to 22, and the closing 0x03 at
  // offset 23.
  ASSERT_EQ(frame.size(), 24u);
  EXPECT_EQ(Hex({frame.begin(), frame.begin() + 3}), "02 05 31");
  EXPECT_TRUE(std::equal(text.begin(), text.end(), frame.begin() + 3));
  EXPECT_EQ(frame[23], 0x03);
}

TEST(FrameBuilderTest, DataPastTheLengthIsLeftOut) {
  // The clear byte has its Data_Pos at its length: nothing fits.
  EXPECT_EQ(Hex(BuildFrame(kCmdClearByte, 0x55)), "0C");
  const uint8_t three[] = {1, 2, 3};
  // The data starts at offset 3 and the frame is 5 bytes long, so only 1 and 2 fit and the 3 is
  // dropped.
  EXPECT_EQ(Hex(BuildFrame(kCmdCodePage, three)), "02 05 55 01 02");
}

TEST(FrameBuilderTest, LongFrameBeyondTheTemplateIsZeroFilled) {
  std::vector<uint8_t> page(243, 0xFF);
  const std::vector<uint8_t> frame = BuildFrame(kCmdLogoPage, page);
  ASSERT_EQ(frame.size(), kLogoPageFrameBytes);
  EXPECT_EQ(Hex({frame.begin(), frame.begin() + 4}), "02 FC 01 FF");
  // A last byte of 0xFF shows that the page data reaches the frame's end.
  EXPECT_EQ(frame.back(), 0xFF);
  // With no data, byte 200 lies past the template and reads as zero.
  EXPECT_EQ(BuildFrame(kCmdLogoPage)[200], 0x00);
}

}  // namespace
}  // namespace vfd
