// The font grid on a screen with a fractional scale (1.25, 1.5): the grid image scaled as a
// whole would draw its one-pixel lines one and two device pixels wide in turn. Instead each
// axis is mapped device pixel by device pixel: every grid line becomes the same number of
// device pixels (the scale rounded down, at least one) and the cells share out the rest.
#pragma once

#include <QImage>
#include <vector>

namespace vfd {

// For each device pixel along an axis of `cells` cells of `cellSize` image pixels (plus the
// closing line), the image pixel it shows at scale.
std::vector<int> DevicePixelSources(int cells, int cellSize, qreal scale);

// The grid image at scale, one image pixel per device pixel as above; its device pixel
// ratio is scale.
QImage GridAtScale(const QImage& grid, int columns, int cellWidth, int rows, int cellHeight,
                   qreal scale);

}  // namespace vfd
