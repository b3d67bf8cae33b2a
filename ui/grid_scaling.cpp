/*
 * Maps each device pixel along an axis to the grid-image pixel it shows, and GridAtScale copies
 * the image through both axes' maps.
 */
#include "ui/grid_scaling.h"

#include <algorithm>
#include <cmath>

namespace vfd {

std::vector<int> DevicePixelSources(int cells, int cellSize, qreal scale) {
  const int line = std::max(1, static_cast<int>(std::floor(scale)));
  const auto lineAt = [&](int c) { return static_cast<int>(std::lround(c * cellSize * scale)); };
  std::vector<int> sources;
  for (int c = 0; c < cells; ++c) {
    // For cellSize 17 at scale 1.5, cell 0 is lineAt(1) = 26 device pixels: 1 line pixel and 25
    // inside, mapped to 1 + i * 16 / 25, which gives image pixels 1 to 16.
    const int start = lineAt(c), inside = lineAt(c + 1) - start - line;
    sources.insert(sources.end(), line, c * cellSize);
    for (int i = 0; i < inside; ++i) sources.push_back(c * cellSize + 1 + i * (cellSize - 1) / inside);
  }
  sources.insert(sources.end(), line, cells * cellSize);  // the closing line
  return sources;
}

QImage GridAtScale(const QImage& grid, int columns, int cellWidth, int rows, int cellHeight,
                   qreal scale) {
  const std::vector<int> xs = DevicePixelSources(columns, cellWidth, scale);
  const std::vector<int> ys = DevicePixelSources(rows, cellHeight, scale);
  QImage device(static_cast<int>(xs.size()), static_cast<int>(ys.size()), QImage::Format_RGB32);
  for (size_t y = 0; y < ys.size(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(grid.constScanLine(ys[y]));
    auto* to = reinterpret_cast<QRgb*>(device.scanLine(static_cast<int>(y)));
    // Scan lines are read as 32-bit QRgb words, so the grid image must use a 32-bit format.
    for (size_t x = 0; x < xs.size(); ++x) to[x] = from[xs[x]];
  }
  // This ratio makes a painter draw the device-sized image at the grid's logical size.
  device.setDevicePixelRatio(scale);
  return device;
}

}  // namespace vfd
