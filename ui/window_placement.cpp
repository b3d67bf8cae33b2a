/*
 * Each axis is placed on its own, so a window can be centred on one axis and pinned to the near
 * edge on the other.
 */
#include "ui/window_placement.h"

namespace vfd {

namespace {

int Along(int start, int room, int length) {
  // Start 0, room 1000, length 600 gives 200; length 1200 gives 0.
  return length > room ? start : start + (room - length) / 2;
}

}  // namespace

QPoint PlaceInside(const QRect& available, const QSize& window) {
  return {Along(available.x(), available.width(), window.width()),
          Along(available.y(), available.height(), window.height())};
}

}  // namespace vfd
