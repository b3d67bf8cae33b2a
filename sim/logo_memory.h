// SPDX-License-Identifier: GPL-3.0-or-later
// The display's logo memory: 1,920 bytes in 8 pages of 240 columns, as the logo page frames
// bring them (column byte x of page p at 240 * p + x, bit b = the dot at (x, 8 * p + b)).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vfd::sim {

inline constexpr int kLogoColumns = 240;
inline constexpr int kLogoRows = 64;
inline constexpr int kLogoPageCount = 8;
inline constexpr size_t kLogoPageSize = kLogoColumns;
inline constexpr size_t kLogoMemoryBytes = kLogoPageSize * kLogoPageCount;

struct LogoMemory {
  std::array<uint8_t, kLogoMemoryBytes> bytes{};

  void StorePage(int page, std::span<const uint8_t, kLogoPageSize> columns);
  bool Dot(int x, int y) const;
  bool Blank() const;
  bool operator==(const LogoMemory&) const = default;
};

// A graphic display (its firmware text contains "7QXKRT") shows the logo; a character display
// stores the pages and shows characters only.
bool IsGraphicFirmware(const std::string& firmwareText);

// The state file keeps the logo as 8 texts of 480 hexadecimal digits, one per page.
std::vector<std::string> LogoPagesToHex(const LogoMemory& logo);
// False with `error` (what is wrong) when the texts are not 8 pages of 480 hex digits.
bool LogoPagesFromHex(const std::vector<std::string>& pages, LogoMemory& logo, std::string& error);

}  // namespace vfd::sim
