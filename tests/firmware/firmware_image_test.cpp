// SPDX-License-Identifier: GPL-3.0-or-later
// Firmware images and containers as bytes: the scrambling, the check, the container both ways.
#include "firmware/firmware_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "test_image.h"

namespace vfd {
namespace {

using test::TestImage;

// The bytes are copied from the text without a terminating zero.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(BitScrambleTest, MovesEachBitToItsPlace) {
  struct Case {
    uint8_t plain;
    uint8_t encoded;
  };
  // The table covers each single-bit value, both ends 0x00 and 0xFF, and the bytes 'a' to 'c'.
  // Every row is checked in both directions, so EncodeByte and DecodeByte must undo each other.
  const Case cases[] = {{0x01, 0x80}, {0x02, 0x08}, {0x04, 0x04}, {0x08, 0x40}, {0x10, 0x20},
                        {0x20, 0x10}, {0x40, 0x02}, {0x80, 0x01}, {0x61, 0x92}, {0x62, 0x1A},
                        {0x63, 0x9A}, {0x00, 0x00}, {0xFF, 0xFF}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeByte(c.plain), c.encoded) << int(c.plain);
    EXPECT_EQ(DecodeByte(c.encoded), c.plain) << int(c.encoded);
  }
  // The whole-buffer calls must match the per-byte results and restore "abc".
  std::vector<uint8_t> abc = Bytes("abc");
  EncodeBits(abc);
  EXPECT_THAT(abc, ::testing::ElementsAre(0x92, 0x1A, 0x9A));
  DecodeBits(abc);
  EXPECT_EQ(test::AsString(abc), "abc");
}

TEST(BitScrambleTest, ReportsProgressEveryTenthByte) {
  std::vector<uint8_t> bytes(25);
  std::vector<float> shown;
  // 25 bytes give progress calls only at indices 0, 10 and 20, which is ceil(25 / 10) = 3 calls.
  EncodeBits(bytes, [&](float f) { shown.push_back(f); });
  // Bytes 0, 10 and 20 of 25: (i + 1) / 26 + 0.01.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_FLOAT_EQ(shown[0], 1.0f / 26 + 0.01f);
  EXPECT_FLOAT_EQ(shown[1], 11.0f / 26 + 0.01f);
  EXPECT_FLOAT_EQ(shown[2], 21.0f / 26 + 0.01f);
}

// A container by hand: magic, 17 characters, the encoded image.
std::vector<uint8_t> HandContainer(std::string_view magic, std::string_view version,
                                   std::vector<uint8_t> image) {
  std::vector<uint8_t> c = Bytes(magic);
  c.insert(c.end(), version.begin(), version.end());
  EncodeBits(image);
  c.insert(c.end(), image.begin(), image.end());
  return c;
}

TEST(CheckFileBytesTest, KindVersionAndCodeFollowNameAndContents) {
  const std::vector<uint8_t> image = TestImage(0x4000, 0x3F00);
  std::vector<uint8_t> recordAtEnd = TestImage(0x100, 0x1000);
  const std::string tail = "PN:7Q";
  // "PN:7Q" fills the last five bytes, where the record search does not look.
  std::memcpy(recordAtEnd.data() + recordAtEnd.size() - tail.size(), tail.data(), tail.size());
  std::vector<uint8_t> recordBeforeEnd = recordAtEnd;
  // With 0x99 appended, the record starts six bytes before the end and is found. The version then
  // runs to the end of the file, giving "PN:7Q\x99".
  recordBeforeEnd.push_back(0x99);  // now the record starts below size - 5
  std::vector<uint8_t> shortRecord = TestImage(0x100, 0x1000);
  std::memcpy(shortRecord.data() + 0xF0, "PN:7QXWT", 8);
  // The zero at 0xF8 ends the version right after "PN:7QXWT"; for an image, a version this short
  // is accepted.
  shortRecord[0xF8] = 0;
  const std::vector<uint8_t> small = TestImage(0x400, 0x10);

  struct Case {
    const char* name;
    const char* file;
    std::vector<uint8_t> bytes;
    ResultCode code;
    FileKind kind;
    std::string version;
    std::string reason;  // a fragment of the reason; "" on success
  };
  // Extensions are matched in lower case only, and only in the last path component. The three
  // accepted container prefixes are 7QXWT, 7QXRT and 7QXKRT. A refused container still reports
  // kContainer and whatever version text could be read: 8 characters up to the zero, or 5 from a
  // 10-byte file.
  const Case cases[] = {
      {"image, record at 0x3F00", "a.bin", image, SUCCESS, FileKind::kImage,
       "PN:" + std::string(test::kTestVersion), ""},
      {".bin2 counts as an image", "dir/a.bin2", image, SUCCESS, FileKind::kImage,
       "PN:" + std::string(test::kTestVersion), ""},
      {"record only in the last five bytes", "a.bin", recordAtEnd, BIN_FILE_FAIL, FileKind::kImage, "", "no version record"},
      {"record starting six bytes before the end", "a.bin", recordBeforeEnd, SUCCESS,
       FileKind::kImage, "PN:7Q\x99", ""},
      {"version cut at a zero byte", "a.bin", shortRecord, SUCCESS, FileKind::kImage, "PN:7QXWT", ""},
      {"upper-case .BIN", "a.BIN", image, UNKNOW_ERROR, FileKind::kUndecided, "", "neither in .bin"},
      {"upper-case .EBIN", "a.EBIN", image, UNKNOW_ERROR, FileKind::kUndecided, "", "neither in .bin"},
      {"no extension, dot in the folder", "x.bin/firmware", image, UNKNOW_ERROR,
       FileKind::kUndecided, "", "neither in .bin"},
      {"container", "a.ebin", HandContainer("$BINE", "7QXWT-V2.00-TEST1", small), SUCCESS,
       FileKind::kContainer, "7QXWT-V2.00-TEST1", ""},
      {"container 7QXRT", "a.ebin", HandContainer("$BINE", "7QXRT-V2.00-TEST1", small), SUCCESS,
       FileKind::kContainer, "7QXRT-V2.00-TEST1", ""},
      {"container 7QXKRT", "a.ebin", HandContainer("$BINE", "7QXKRT-V2.0-TEST1", small), SUCCESS,
       FileKind::kContainer, "7QXKRT-V2.0-TEST1", ""},
      {"container of another variant", "a.ebin", HandContainer("$BINE", "7QABC-V2.00-TEST1", small),
       NOT_EBIN_FILE, FileKind::kContainer, "7QABC-V2.00-TEST1", "version 7QABC-V2.00-TEST1 is for another display"},
      {"container without the magic", "a.ebin", HandContainer("$BINX", "7QXWT-V2.00-TEST1", small),
       NOT_EBIN_FILE, FileKind::kContainer, "7QXWT-V2.00-TEST1", "no \"$BINE\" magic"},
      {"container with a short version text", "a.ebin",
       HandContainer("$BINE", std::string_view("7QXWT-V2\0.00-TST1", 17), small), NOT_EBIN_FILE,
       FileKind::kContainer, "7QXWT-V2", "version record too short: 8 of 17 characters"},
      {"container shorter than its header", "a.ebin", Bytes("$BINE7QXWT"), NOT_EBIN_FILE,
       FileKind::kContainer, "7QXWT", "truncated: 10 of 22 header bytes"},
      {"empty container", "a.ebin", {}, NOT_EBIN_FILE, FileKind::kContainer, "", "truncated: 0 of 22 header bytes"},
  };
  for (const Case& c : cases) {
    const FileCheck check = CheckFileBytes(c.file, c.bytes);
    EXPECT_EQ(check.code, c.code) << c.name;
    EXPECT_EQ(check.kind, c.kind) << c.name;
    EXPECT_EQ(check.version, c.version) << c.name;
    if (c.reason.empty()) {
      EXPECT_EQ(check.reason, "") << c.name;
    } else {
      EXPECT_NE(check.reason.find(c.reason), std::string::npos) << c.name << ": " << check.reason;
    }
  }
}

TEST(ContainerTest, RoundTripKeepsTheImageAndCarriesTheVersion) {
  const std::vector<uint8_t> image = TestImage(0x3000);
  // Both spellings of the version must produce the same header, "$BINE" plus the bare version, so
  // the "PN:" prefix is dropped.
  for (const std::string& version : {"PN:" + std::string(test::kTestVersion), std::string(test::kTestVersion)}) {
    std::vector<float> shown;
    const auto container = MakeContainerBytes(image, version, [&](float f) { shown.push_back(f); });
    ASSERT_TRUE(container) << version;
    ASSERT_EQ(container->size(), image.size() + 22);
    EXPECT_EQ(std::string(container->begin(), container->begin() + 22),
              "$BINE" + std::string(test::kTestVersion));
    // Byte 22 is the first image byte, already encoded.
    EXPECT_EQ((*container)[22], EncodeByte(image[0]));
    // For 0x3000 = 12288 bytes, progress is called (12288 + 9) / 10 = 1229 times, once for every
    // tenth byte.
    EXPECT_EQ(shown.size(), (image.size() + 9) / 10);

    const FileCheck check = CheckFileBytes("new.ebin", *container);
    EXPECT_EQ(check.code, SUCCESS);
    EXPECT_EQ(check.version, test::kTestVersion);
    EXPECT_EQ(ContainerImage(*container), image);
  }
}

TEST(ContainerTest, RefusesWhatAReaderCouldNotTakeApart) {
  const std::vector<uint8_t> image = TestImage(0x1000);
  // Eleven characters after "PN:" is short of the 17 a header must hold, so no container is made.
  EXPECT_FALSE(MakeContainerBytes(image, "PN:7QXWT-short"));  // 11 characters after the prefix
  EXPECT_FALSE(MakeContainerBytes(image, "XYZ-V2.00-TEST1-0123"));  // neither prefix nor 7QX
  EXPECT_FALSE(MakeContainerBytes(image, ""));
  // ContainerImage refuses a file shorter than the 22-byte header, and one whose magic is not
  // "$BINE".
  EXPECT_FALSE(ContainerImage(Bytes("$BINE7QXWT")));
  EXPECT_FALSE(ContainerImage(HandContainer("#BINE", test::kTestVersion, image)));
}

TEST(ContainerTest, NameReplacesTheExtension) {
  // Only the last extension is replaced, so ".bin2" becomes ".ebin". A final component with no dot
  // gets ".ebin" added, even when a folder name contains a dot.
  EXPECT_EQ(ContainerName("dir/a.bin"), "dir/a.ebin");
  EXPECT_EQ(ContainerName("a.bin2"), "a.ebin");
  EXPECT_EQ(ContainerName("x.y/image"), "x.y/image.ebin");
}

}  // namespace
}  // namespace vfd
