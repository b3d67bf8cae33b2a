// SPDX-License-Identifier: GPL-3.0-or-later
// vfd_example_firmware: makes a firmware image to try an update with, and its container.
//   vfd_example_firmware FILE.bin [--version TEXT] [--size BYTES]
// writes FILE.bin (BYTES bytes, 0x3000 by default, at most 0x10000: file offset = flash
// address) with the version record "PN:" + TEXT (17 characters, for instance
// 7QXWT-V2.00-DEMO01) at 0x1100, and FILE.ebin beside it. The code bytes are a pattern, not a
// program: the simulated display runs any image that carries a version record.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "firmware/firmware_image.h"
#include "platform/atomic_file.h"

namespace {

constexpr size_t kDefaultSize = 0x3000;
constexpr size_t kRecordAt = 0x1100;
constexpr size_t kMinSize = kRecordAt + vfd::kVersionRecordBytes;
constexpr size_t kMaxSize = 0x10000;
constexpr const char* kDefaultVersion = "7QXWT-V2.00-DEMO1";

int Usage(FILE* to = stderr) {
  std::fprintf(to, "usage: vfd_example_firmware FILE.bin [--version TEXT] [--size BYTES]\n"
                       "  TEXT: 17 characters beginning with 7QXWT, 7QXRT or 7QXKRT (%s)\n"
                       "  BYTES: %zu to %zu (%zu)\n",
               kDefaultVersion, kMinSize, kMaxSize, kDefaultSize);
  return to == stderr ? 2 : 0;
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string why;
  if (vfd::WriteFileAtomically(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, &why))
    return true;
  std::fprintf(stderr, "vfd_example_firmware: %s\n", why.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string out = argv[1];
  // An option where the file name belongs is a question or a slip, never a file to write.
  if (out == "--help" || out == "-h") return Usage(stdout);
  if (out.starts_with("-")) return Usage();
  std::string version = kDefaultVersion;
  size_t size = kDefaultSize;
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) return Usage();
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--version") {
      version = value;
    } else if (name == "--size") {
      const bool hex = value.starts_with("0x");
      const std::string digits = hex ? value.substr(2) : value;
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size, hex ? 16 : 10);
      if (ec != std::errc() || end != digits.data() + digits.size()) return Usage();
    } else {
      return Usage();
    }
  }
  if (size < kMinSize || size > kMaxSize || version.size() != vfd::kVersionTextBytes) return Usage();

  std::vector<uint8_t> image(size);
  for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(0x80 | ((i * 151 + (i >> 8)) & 0x7F));
  const std::string record = vfd::kVersionPrefix + version;
  std::copy(record.begin(), record.end(), image.begin() + kRecordAt);
  image.back() = 0xFF;  // where a 64 KiB image meets the user-mode marker

  // The container must be one that an update accepts (a version text of the display variants).
  const auto container = vfd::MakeContainerBytes(image, record);
  if (!container || vfd::CheckFileBytes("x.ebin", *container).code != vfd::SUCCESS) return Usage();
  if (!Save(out, image) || !Save(vfd::ContainerName(out), *container)) return 1;
  std::printf("%s\n%s\n", out.c_str(), vfd::ContainerName(out).c_str());
  return 0;
}
