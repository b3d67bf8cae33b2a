// SPDX-License-Identifier: GPL-3.0-or-later
// Firmware images made for tests: deterministic bytes that never hold "PN:7Q" by chance, with
// one version record where the test puts it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vfd::test {

inline constexpr std::string_view kTestVersion = "7QXWT-V2.00-TEST1";  // 17 characters

// size bytes; "PN:" + version at recordAt when it fits.
inline std::vector<uint8_t> TestImage(size_t size, size_t recordAt = 0x200,
                                      std::string_view version = kTestVersion) {
  std::vector<uint8_t> image(size);
  for (size_t i = 0; i < size; ++i) {
    image[i] = static_cast<uint8_t>(((i * 151 + (i >> 8) * 7) & 0x7F) | 0x80);  // never 'P'
  }
  const std::string record = "PN:" + std::string(version);
  if (recordAt + record.size() <= size) {
    for (size_t i = 0; i < record.size(); ++i) image[recordAt + i] = static_cast<uint8_t>(record[i]);
  }
  return image;
}

inline std::string AsString(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace vfd::test
