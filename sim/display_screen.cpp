// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/display_screen.h"

#include <algorithm>

namespace vfd::sim {

namespace {

constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kBlank = ' ';

}  // namespace

std::array<uint8_t, kScreenCells> DisplayScreen::BlankCells() {
  std::array<uint8_t, kScreenCells> cells;
  cells.fill(kBlank);
  return cells;
}

void DisplayScreen::Clear() {
  shows = Shows::kText;
  cells = BlankCells();
  cursor = 0;
}

void DisplayScreen::Put(uint8_t byte) {
  // Control bytes other than CR and LF return here, before the power-up or logo screen is cleared,
  // so they change nothing at all.
  if (byte != kCarriageReturn && byte != kLineFeed && byte < kFirstPrintable) return;
  // The first text byte after power-up or a logo blanks the screen and homes the cursor before it
  // is handled.
  if (shows != Shows::kText) Clear();
  constexpr int kEnd = int(kScreenCells);  // past the last cell: the next character scrolls
  const int lowerLine = kScreenColumns;
  if (byte == kCarriageReturn) {
    // CR goes to the start of the cursor's own line; 40 (past the end) and 25 both give 20, and 7
    // gives 0.
    cursor = cursor >= lowerLine ? lowerLine : 0;
  } else if (byte == kLineFeed) {
    if (cursor >= lowerLine) ScrollUp();
    else cursor += kScreenColumns;
  } else {
    // A character at 40 scrolls first and is then written at 20, leaving the cursor at 21.
    if (cursor == kEnd) {
      ScrollUp();
      cursor = lowerLine;
    }
    cells[size_t(cursor++)] = byte;
  }
}

void DisplayScreen::ScrollUp() {
  std::copy(cells.begin() + kScreenColumns, cells.end(), cells.begin());
  std::fill(cells.begin() + kScreenColumns, cells.end(), kBlank);
}

}  // namespace vfd::sim
