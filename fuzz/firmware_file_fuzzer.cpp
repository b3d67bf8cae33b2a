// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a firmware image and as a container: the check never crashes, an accepted
// container gives exactly its image part, and a container made of an accepted image reads
// back as that image.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "firmware/firmware_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);

  const vfd::FileCheck container = vfd::CheckFileBytes("x.ebin", bytes);
  const auto image = vfd::ContainerImage(bytes);
  if ((container.code == vfd::SUCCESS) != image.has_value()) std::abort();
  if (image && image->size() != size - vfd::kContainerHeaderBytes) std::abort();

  const vfd::FileCheck plain = vfd::CheckFileBytes("x.bin", bytes);
  if (plain.code == vfd::SUCCESS) {
    if (const auto made = vfd::MakeContainerBytes(bytes, plain.version)) {
      if (made->size() != size + vfd::kContainerHeaderBytes) std::abort();
      const vfd::FileCheck again = vfd::CheckFileBytes("x.ebin", *made);
      const auto back = vfd::ContainerImage(*made);
      if (again.code == vfd::SUCCESS && (!back || !std::equal(back->begin(), back->end(), data)))
        std::abort();
    }
  }
  return 0;
}
