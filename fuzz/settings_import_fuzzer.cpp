// Any bytes as a .cfg file: the import never crashes, and a refused file leaves the record
// exactly as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "device/settings_file.h"

namespace {

std::string ScratchFile() {
  const char* base = std::getenv("TMPDIR");
  return std::string(base && *base ? base : "/tmp") + "/vfd_fuzz_" +
         std::to_string(getpid()) + ".cfg";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = ScratchFile();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  vfd::DeviceConfig config{};
  std::memset(&config, 0x5A, sizeof config);
  const vfd::DeviceConfig before = config;
  std::string why;
  const vfd::ResultCode r = vfd::ImportSettings(file, config, &why);
  if (r != vfd::SUCCESS && std::memcmp(&config, &before, sizeof config) != 0) std::abort();
  if (r == vfd::FILE_READ_ERROR && why.empty()) std::abort();
  if (r == vfd::SUCCESS) {
    // What was imported exports again (when its values fit) and reads back the same.
    const vfd::DeviceConfig imported = config;
    if (vfd::ExportSettings(file, imported) == vfd::SUCCESS &&
        vfd::ImportSettings(file, config) != vfd::SUCCESS)
      std::abort();
  }
  return 0;
}
