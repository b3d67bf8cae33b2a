// SPDX-License-Identifier: GPL-3.0-or-later
// The logo upload on the fake link port: frames, order and pacing, and the failures.
#include "logo/logo_upload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "link_fixture.h"

namespace vfd {
namespace {

using ::testing::ElementsAreArray;
using test::Hex;

class LogoUploadTest : public test::LinkFixture {};

LogoBuffer NumberedBuffer() {
  LogoBuffer buffer{};
  // Each byte mixes its index with its page (i / 240), so a frame cut from a wrong offset differs;
  // byte 240, for example, is uint8_t(1680 + 1), which is 145.
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = uint8_t(i * 7 + i / 240);
  return buffer;
}

TEST(LogoPageFrameTest, HeaderThenThePagesColumns) {
  const LogoBuffer buffer = NumberedBuffer();
  for (int page = 0; page < kLogoPages; ++page) {
    const std::vector<uint8_t> frame = LogoPageFrame(buffer, page);
    // Six header bytes, then the page's 240 columns.
    ASSERT_EQ(frame.size(), 246u);
    const std::vector<uint8_t> header(frame.begin(), frame.begin() + 6);
    // Only the fourth byte changes with the page, 00 to 07; building it as "0" plus the number
    // holds only for single-digit pages.
    EXPECT_EQ(Hex(header), "02 FC 01 0" + std::to_string(page) + " 00 F0");
    EXPECT_TRUE(std::equal(frame.begin() + 6, frame.end(), buffer.begin() + 240 * page)) << page;
  }
}

TEST_F(LogoUploadTest, EightPagesEachFollowedByWindowTimeAnd100Ms) {
  Connected();
  const LogoBuffer buffer = NumberedBuffer();
  int pumps = 0;
  std::vector<std::string> expected;
  for (int page = 0; page < kLogoPages; ++page) {
    expected.push_back("write " + Hex(LogoPageFrame(buffer, page)));
    expected.push_back("sleep 100");
  }
  // For each page in order, the transcript must hold its frame's write and then a 100 ms sleep,
  // and the callback must run once per page.
  const Outcome result = SendLogoToDevice(link, buffer, [&] { ++pumps; });
  EXPECT_EQ(result.code, SUCCESS);
  EXPECT_THAT(port.Transcript(), ElementsAreArray(expected));
  EXPECT_EQ(pumps, kLogoPages);
}

TEST_F(LogoUploadTest, NoDisplayConnectedSendsNothingAndSaysSo) {
  // The port is listed but Connected() is not called, so the upload must refuse before any call on
  // the port.
  port.ports = {kPort};
  const Outcome result = SendLogoToDevice(link, LogoBuffer{});
  EXPECT_EQ(result.code, NOT_CONNECT);
  EXPECT_FALSE(result.detail.empty());
  EXPECT_TRUE(port.calls().empty());
}

TEST_F(LogoUploadTest, AFailedPageWriteStopsAndNamesThePage) {
  Connected();
  // With every write failing, only the first page's write is tried, the detail counts pages from
  // 1, and no sleep follows.
  port.writesFail = true;
  const Outcome result = SendLogoToDevice(link, LogoBuffer{});
  EXPECT_EQ(result.code, DATA_NOT_WRITE);
  EXPECT_NE(result.detail.find("Page 1 of 8"), std::string::npos) << result.detail;
  EXPECT_EQ(port.CallsOf(test::FakeLinkPort::Op::kWrite).size(), 1u);
  EXPECT_TRUE(port.Sleeps().empty());
}

}  // namespace
}  // namespace vfd
