// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the content of a .cfg file: the import never crashes, a refused file leaves the
// record exactly as it was and says why, and what was imported parses again the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "device/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string name = "fuzz.cfg";

  vfd::DeviceConfig config{};
  std::memset(&config, 0x5A, sizeof config);
  const vfd::DeviceConfig before = config;
  const vfd::Outcome r = vfd::ParseSettings(text, name, config);
  if (!r.Ok() && std::memcmp(&config, &before, sizeof config) != 0) std::abort();
  if (r == vfd::FILE_READ_ERROR && r.detail.empty()) std::abort();
  if (r.Ok()) {
    // The same bytes import to the same record again.
    vfd::DeviceConfig again = before;
    if (vfd::ParseSettings(text, name, again) != vfd::SUCCESS ||
        std::memcmp(&again, &config, sizeof config) != 0)
      std::abort();
  }
  return 0;
}
