// SPDX-License-Identifier: GPL-3.0-or-later
// The display's own boot loader: one flash part (ID DA B6), 4 KiB erase pages in a 64 KiB
// address space, user code from 0x1000. Each request waits kRequestWaitMs (boot_loader_line.h)
// before its header goes out.
#pragma once

#include "firmware/boot_loader_line.h"
#include "firmware/flash_device.h"

namespace vfd {

inline constexpr uint8_t kFlashManufacturerId = 0xDA;
inline constexpr uint8_t kFlashDeviceId = 0xB6;
inline constexpr uint32_t kFlashPageBytes = 0x1000;
inline constexpr uint32_t kFlashBytes = 0x10000;
inline constexpr uint32_t kUserCodeStart = 0x1000;

class TEmbedFlash final : public TFlashDevice {
 public:
  using TFlashDevice::TFlashDevice;

  bool GetFlashID() override;
  bool ErasePages(uint32_t address, uint8_t pageCount) override;
  uint32_t ProgramFlash(uint32_t address, uint32_t length, const uint8_t* data) override;
  uint32_t ReadFlash(uint32_t address, uint32_t length, uint8_t* buffer) override;
};

}  // namespace vfd
