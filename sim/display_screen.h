// SPDX-License-Identifier: GPL-3.0-or-later
// What the display's screen holds: two lines of twenty characters written by a till program,
// or what the display shows by itself after power-up, or the logo.
//
// Bytes that are not part of a frame are text: a printable byte (0x20..0xFF) appears at the
// cursor, which moves right and on to the next line after the twentieth column; CR moves the
// cursor to the start of its line; LF moves it one line down, and on the lower line scrolls
// the upper line away (its column kept). 0x0C (a clear frame) blanks the screen and homes the cursor. Other
// control bytes are ignored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vfd::sim {

inline constexpr int kScreenColumns = 20;
inline constexpr int kScreenLines = 2;
inline constexpr size_t kScreenCells = size_t{kScreenColumns} * kScreenLines;

class DisplayScreen {
 public:
  enum class Shows {
    kPowerUp,  // what the display shows by itself: the message, or the logo
    kText,     // text and clears sent to it since
    kLogo,     // a logo just uploaded (on a graphic display)
  };

  Shows shows = Shows::kPowerUp;
  std::array<uint8_t, kScreenCells> cells = BlankCells();
  int cursor = 0;  // cell index 0..39, or 40 after the last cell was written

  void Put(uint8_t byte);
  void Clear();
  static std::array<uint8_t, kScreenCells> BlankCells();
  bool operator==(const DisplayScreen&) const = default;

 private:
  // The lower line moves up and a blank line comes in beneath; the cursor keeps its place.
  void ScrollUp();
};

}  // namespace vfd::sim
