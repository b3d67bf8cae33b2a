// SPDX-License-Identifier: GPL-3.0-or-later
// The boot loader's request header: 8 bytes laid out as the setup stage of a USB control
// request, 16-bit fields little-endian.
//   0  requestType  40 = data stage to the display, C0 = data stage back from it
//   1  request      F0 sync, F1 flash ID, F2 erase, F3 read, F4 program, F9 finalize
//   2  value        flash address, or the request's argument
//   4  index        erase page count (only byte 4 is ever used), else 0
//   6  length       data-stage bytes
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "firmware/boot_loader_line.h"

namespace vfd {

inline constexpr size_t kIspHeaderBytes = 8;
using IspHeaderBytes = std::array<uint8_t, kIspHeaderBytes>;

inline constexpr uint8_t kToDisplay = 0x40;
inline constexpr uint8_t kFromDisplay = 0xC0;

inline constexpr uint8_t kRequestSync = 0xF0;
inline constexpr uint8_t kRequestFlashId = 0xF1;
inline constexpr uint8_t kRequestErase = 0xF2;
inline constexpr uint8_t kRequestRead = 0xF3;
inline constexpr uint8_t kRequestProgram = 0xF4;
inline constexpr uint8_t kRequestFinalize = 0xF9;

inline constexpr uint16_t kSyncProbe = 0;      // answered with kSyncAnswer
inline constexpr uint16_t kSyncIdentity = 1;   // answered with up to 20 bytes of text
inline constexpr uint16_t kFinalizeValue = 0x14;

// Answer lengths.
inline constexpr size_t kFlashIdAnswerBytes = 2;     // manufacturer, device
inline constexpr size_t kEraseAnswerBytes = 3;       // status, then a 16-bit value high byte first
inline constexpr size_t kEraseStatusPos = 0;
inline constexpr size_t kEraseValueHighPos = 1;
inline constexpr size_t kEraseValueLowPos = 2;

struct IspHeader {
  uint8_t requestType = 0;
  uint8_t request = 0;
  uint16_t value = 0;
  uint16_t index = 0;
  uint16_t length = 0;
};

IspHeaderBytes HeaderBytes(const IspHeader& h);

// 40 F0 vL vH 00 00 00 00
IspHeader SyncRequest(uint16_t value);
// C0 F1 00 00 00 00 02 00
IspHeader FlashIdRequest();
// C0 F2 aL aH n 00 03 00
IspHeader EraseRequest(uint16_t pageAddress, uint8_t pageCount);
// C0 F3 aL aH 00 00 lL lH
IspHeader ReadRequest(uint16_t address, uint16_t length);
// 40 F4 aL aH 00 00 lL lH, then the data
IspHeader ProgramRequest(uint16_t address, uint16_t length);
// 40 F9 14 00 00 00 00 00
IspHeader FinalizeRequest();

}  // namespace vfd
