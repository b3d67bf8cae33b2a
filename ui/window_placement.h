// Where a window opens on its screen: centred in the available area (the screen less its
// panels); a window larger than that area along a side starts at that side's near edge, so
// its title and its menu are on the screen and the rest can be brought in by moving it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vfd {

QPoint PlaceInside(const QRect& available, const QSize& window);

}  // namespace vfd
