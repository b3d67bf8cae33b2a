// SPDX-License-Identifier: GPL-3.0-or-later
// Composing a picture into the frame and packing the frame into the display's eight pages.
#include "logo/logo_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "logo/logo_compose.h"
#include "platform/debug_trace.h"

namespace vfd {
namespace {

// A frame-sized picture, white but for the listed pixels.
LogoPicture FramePicture(const std::vector<std::pair<std::pair<int, int>, Argb>>& dots,
                         Argb ground = kArgbWhite) {
  LogoPicture p{kLogoWidth, kLogoHeight, std::vector<Argb>(kLogoPixels, ground)};
  for (const auto& [at, colour] : dots) p.pixels[CanvasIndex(at.first, at.second)] = colour;
  return p;
}

// The set bytes of a buffer as "index=value" pairs.
std::vector<std::pair<size_t, int>> SetBytes(const LogoBuffer& buffer) {
  std::vector<std::pair<size_t, int>> set;
  for (size_t i = 0; i < buffer.size(); ++i) {
    if (buffer[i] != 0) set.emplace_back(i, buffer[i]);
  }
  return set;
}

struct PackCase {
  const char* name;
  LogoPicture picture;
  LogoPlacement placement;
  std::vector<std::pair<size_t, int>> setBytes;  // every non-zero byte of the result
};

TEST(LogoPackTest, ComposedPicturesGiveTheirPages) {
  const Argb kGrey1 = 0xFF010101;
  const Argb kDarkBlue = 0xFF000001;
  std::vector<std::pair<size_t, int>> allSet;
  for (size_t i = 0; i < kLogoBufferBytes; ++i) allSet.emplace_back(i, 0xFF);
  // Source column 20 black at row 0, column 19 black at row 1: placed at -20, column 20 lands
  // on frame column 0 and column 19 falls off the left edge.
  const LogoPicture shifted = FramePicture({{{20, 0}, kArgbBlack}, {{19, 1}, kArgbBlack}});
  const PackCase cases[] = {
      {"all black", FramePicture({}, kArgbBlack), {}, allSet},
      {"all white", FramePicture({}), {}, {}},
      {"pixel (0,0)", FramePicture({{{0, 0}, kArgbBlack}}), {}, {{0, 0x01}}},
      {"pixel (239,63)", FramePicture({{{239, 63}, kArgbBlack}}), {}, {{1919, 0x80}}},
      {"pixel (5,9)", FramePicture({{{5, 9}, kArgbBlack}}), {}, {{245, 0x02}}},
      {"grey (1,1,1) stays clear", FramePicture({{{7, 7}, kGrey1}, {{8, 8}, kDarkBlue}}), {}, {}},
      {"left edge at -20", shifted, {-20, 0, kLogoWidth, kLogoHeight}, {{0, 0x01}}},
      {"doubled from a 2x1 picture", LogoPicture{2, 1, {kArgbBlack, kArgbWhite}},
       {0, 0, 4, 8}, {{0, 0xFF}, {1, 0xFF}}},
      {"placement of no area draws nothing", FramePicture({}, kArgbBlack), {0, 0, 0, 64}, {}},
      {"placement wholly outside", FramePicture({}, kArgbBlack), {240, 64, 10, 10}, {}},
  };
  for (const PackCase& c : cases) {
    LogoCanvas canvas = WhiteLogoCanvas();
    ComposeLogo(canvas, c.picture, c.placement);
    EXPECT_EQ(SetBytes(PackLogo(canvas)), c.setBytes) << c.name;
  }
}

TEST(LogoPackTest, TransparentPixelsKeepWhatIsBeneath) {
  LogoCanvas canvas = WhiteLogoCanvas();
  canvas[CanvasIndex(1, 0)] = kArgbBlack;  // drawn by an earlier "Set to Device"
  const LogoPicture overlay{2, 1, {0x00FFFFFF, 0x00FFFFFF}};  // wholly transparent
  ComposeLogo(canvas, overlay, {0, 0, 2, 1});
  const LogoPicture halfBlack{1, 1, {0x80000000}};
  ComposeLogo(canvas, halfBlack, {5, 0, 1, 1});
  EXPECT_EQ(canvas[CanvasIndex(1, 0)], kArgbBlack);
  EXPECT_EQ(canvas[CanvasIndex(0, 0)], kArgbWhite);
  EXPECT_EQ(canvas[CanvasIndex(5, 0)], 0xFF7F7F7Fu);  // grey: not a lit dot
}

TEST(LogoPackTest, TracesEveryBlackPixelAndEveryNonZeroByte) {
  LogoCanvas canvas = WhiteLogoCanvas();
  canvas[CanvasIndex(5, 9)] = kArgbBlack;
  canvas[CanvasIndex(5, 10)] = kArgbBlack;
  {
    TraceCapture capture;
    PackLogo(canvas);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Pixels[5][9]=Black",
                                                         "Pixels[5][10]=Black", "pVal[1][5]=6"}));
  }
}

TEST(LogoPackTest, PagesAreSlicesOf240Columns) {
  LogoBuffer buffer{};
  buffer[240 * 3] = 0xAB;
  buffer[240 * 3 + 239] = 0xCD;
  const auto page = PageColumns(buffer, 3);
  EXPECT_EQ(page.front(), 0xAB);
  EXPECT_EQ(page.back(), 0xCD);
}

}  // namespace
}  // namespace vfd
