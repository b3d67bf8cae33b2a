// SPDX-License-Identifier: GPL-3.0-or-later
// The time to repaint the whole font grid (DrawFontTable: every pixel square of the 224
// cells) and to show it, on the offscreen platform. Not a test: it prints the figure beside
// its target.
//
//   vfd_font_grid_bench [runs]      (default 200 repaints; prints the median and the worst)
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "font/font_table.h"
#include "ui/font_grid.h"

namespace {

constexpr double kTargetMs = 5.0;

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

  vfd::FontTable table;
  for (size_t i = 0; i < table.cells.size(); ++i) {
    table.cells[i].glyph = {static_cast<uint8_t>(i), static_cast<uint8_t>(~i), 0x55, 0xAA, 0xE0};
    table.cells[i].disabled = i % 5 == 0;
  }
  QWidget window;
  vfd::FontGrid grid(table, &window);
  window.show();
  grid.DrawInitTable();

  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    grid.DrawFontTable();
    grid.repaint();  // the grid image shown, not only painted into
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  std::printf("DrawFontTable + repaint: median %.3f ms, worst %.3f ms over %d runs (target < %.0f ms) %s\n",
              median, ms.back(), runs, kTargetMs, median < kTargetMs ? "met" : "MISSED");
  return 0;
}
