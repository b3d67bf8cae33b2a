// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/logo_memory.h"

#include <algorithm>
#include <cstdio>

namespace vfd::sim {

namespace {

// Graphic firmware is recognised by this substring anywhere in the firmware text.
constexpr char kGraphicFirmwareMark[] = "7QXKRT";
// Two hex digits per byte: 480 digits per 240-byte page.
constexpr size_t kHexDigitsPerPage = kLogoPageSize * 2;

// Accepts upper and lower case; -1 marks any other character.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Page 2 lands at bytes 480..719; page must be 0..7, as nothing here checks it.
void LogoMemory::StorePage(int page, std::span<const uint8_t, kLogoPageSize> columns) {
  std::copy(columns.begin(), columns.end(), bytes.begin() + size_t(page) * kLogoPageSize);
}

// Dot (10, 19) reads byte 2 * 240 + 10 = 490, bit 3; x must be 0..239 and y 0..63.
bool LogoMemory::Dot(int x, int y) const {
  const uint8_t column = bytes[size_t(y / 8) * kLogoPageSize + size_t(x)];
  return (column >> (y % 8)) & 1;
}

bool LogoMemory::Blank() const {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

bool IsGraphicFirmware(const std::string& firmwareText) {
  return firmwareText.find(kGraphicFirmwareMark) != std::string::npos;
}

std::vector<std::string> LogoPagesToHex(const LogoMemory& logo) {
  std::vector<std::string> pages;
  for (int page = 0; page < kLogoPageCount; ++page) {
    std::string text;
    for (size_t i = 0; i < kLogoPageSize; ++i) {
      char pair[3];
      // Upper-case pairs; the buffer of three holds two digits and the terminator.
      std::snprintf(pair, sizeof pair, "%02X", logo.bytes[size_t(page) * kLogoPageSize + i]);
      text += pair;
    }
    pages.push_back(std::move(text));
  }
  return pages;
}

bool LogoPagesFromHex(const std::vector<std::string>& pages, LogoMemory& logo, std::string& error) {
  if (pages.size() != size_t(kLogoPageCount)) {
    error = "logo must be 8 pages";
    return false;
  }
  // Decoding into a local copy means a bad page leaves logo untouched.
  LogoMemory read;
  for (size_t page = 0; page < pages.size(); ++page) {
    const std::string& text = pages[page];
    const bool hex = text.size() == kHexDigitsPerPage &&
                     std::all_of(text.begin(), text.end(), [](char c) { return HexValue(c) >= 0; });
    if (!hex) {
      error = "logo page " + std::to_string(page) + " must be 480 hexadecimal digits";
      return false;
    }
    for (size_t i = 0; i < kLogoPageSize; ++i) {
      read.bytes[page * kLogoPageSize + i] =
          uint8_t(HexValue(text[2 * i]) << 4 | HexValue(text[2 * i + 1]));
    }
  }
  // Only reached when all eight pages are valid, so logo is replaced whole.
  logo = read;
  return true;
}

}  // namespace vfd::sim
