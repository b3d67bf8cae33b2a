// The font grid at fractional scales: every grid line the same width in device pixels, every
// image pixel of a cell shown, in order.
#include "ui/grid_scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ui/font_grid.h"

namespace vfd {
namespace {

// Checks the font grid at fractional device-pixel ratios: DevicePixelSources gives, for each
// device pixel along one axis, the image pixel it shows, and GridAtScale builds the scaled image.
// Lines must stay equally wide and no cell pixel may be dropped or reordered.
constexpr qreal kScales[] = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

TEST(GridScalingTest, EveryLineIsEquallyWideAndEveryCellShowsAllItsPixelsInOrder) {
  for (const qreal scale : kScales) {
    for (const auto& [cells, size] :
         {std::pair{kFontColumns, kCellWidth}, std::pair{kFontRows, kCellHeight}}) {
      const std::vector<int> sources = DevicePixelSources(cells, size, scale);
      // A line takes floor(scale) device pixels, at least one: at 2.5, 16 cells of 17 need 680 + 2
      // = 682.
      const int line = std::max(1, static_cast<int>(std::floor(scale)));
      ASSERT_EQ(static_cast<long>(sources.size()), std::lround(cells * size * scale) + line)
          << scale;
      std::map<int, int> lineWidths;  // line position -> device pixels
      for (size_t i = 0; i < sources.size(); ++i) {
        // Sources at multiples of size are grid lines, counted per position.
        if (sources[i] % size == 0) ++lineWidths[sources[i]];
        if (i == 0) continue;
        EXPECT_LE(sources[i - 1], sources[i]) << scale << " at " << i;
        // Steps of 0 or 1 show every image pixel, in order.
        EXPECT_LE(sources[i] - sources[i - 1], 1) << scale << " skips at " << i;
      }
      EXPECT_EQ(lineWidths.size(), static_cast<size_t>(cells + 1)) << scale;
      for (const auto& [at, width] : lineWidths) EXPECT_EQ(width, line) << scale << " line " << at;
    }
  }
}

TEST(GridScalingTest, AtOneAndAHalfTheDrawnGridHasOnePixelLinesThroughout) {
  QImage grid(kGridWidth, kGridHeight, QImage::Format_RGB32);
  grid.fill(Qt::white);
  for (int x = 0; x < kGridWidth; x += kCellWidth)
    for (int y = 0; y < kGridHeight; ++y) grid.setPixel(x, y, qRgb(0, 0, 0));
  const QImage shown = GridAtScale(grid, kFontColumns, kCellWidth, kFontRows, kCellHeight, 1.5);
  EXPECT_EQ(shown.devicePixelRatio(), 1.5);
  int run = 0, runs = 0;
  // x runs one past the width so a run at the right edge is still closed and counted.
  for (int x = 0; x <= shown.width(); ++x) {
    const bool black = x < shown.width() && (shown.pixel(x, 5) & 0xFFFFFF) == 0;
    if (black) {
      ++run;
    } else if (run > 0) {
      EXPECT_EQ(run, 1) << "line ending at " << x;
      ++runs;
      run = 0;
    }
  }
  EXPECT_EQ(runs, kFontColumns + 1);
}

}  // namespace
}  // namespace vfd
