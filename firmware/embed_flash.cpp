// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/embed_flash.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <vector>

#include "firmware/isp_request.h"
#include "firmware/hex_text.h"

namespace vfd {
namespace {

constexpr int32_t kPagesPerErase = 1;
constexpr uint8_t kEraseDone = 0;

// Keeps [address, address + length) inside the 64 KiB window.
uint32_t Clipped(uint32_t address, uint32_t length) {
  // The mask needs a power-of-two window. For 0xF800 with length 0x1000 in a 64 KiB window, only
  // 0x10000 − 0xF800 = 0x800 bytes remain, so only 0x800 go out.
  return std::min(length, kAddressWindow - (address & (kAddressWindow - 1)));
}

uint16_t Address16(uint32_t address) { return static_cast<uint16_t>(address & 0xFFFF); }

// Every request with an answer: the boot loader's 20 ms, the 8-byte header, then the whole
// answer of n bytes.
bool Request(SerialPort& port, Sleeper& sleeper, const IspHeader& header, uint8_t* answer,
             size_t n) {
  const IspHeaderBytes request = HeaderBytes(header);
  size_t count = 0;
  sleeper.SleepMs(kRequestWaitMs);
  return port.Transact(request.data(), request.size(), &count, n, answer);
}

}  // namespace

bool TEmbedFlash::GetFlashID() {
  // This is set before the request, so it holds even when the ID is refused. Page size, flash size
  // and user-code start are set only once both ID bytes match, and ErasePages rounds with that
  // page size, so this call must come first.
  pagesPerErase = kPagesPerErase;
  std::array<uint8_t, kFlashIdAnswerBytes> id{};
  if (!Request(port_, sleeper_, FlashIdRequest(), id.data(), id.size())) {
    failure = kNoAnswer;
    return false;
  }
  manufacturerId = id[0];
  deviceId = id[1];
  if (manufacturerId != kFlashManufacturerId || deviceId != kFlashDeviceId) {
    failure = "answered " + HexByte(manufacturerId) + " " + HexByte(deviceId) + ", expected " +
              HexByte(kFlashManufacturerId) + " " + HexByte(kFlashDeviceId);
    return false;
  }
  pageSize = kFlashPageBytes;
  FlashSize = kFlashBytes;
  userCodeStart = kUserCodeStart;
  return true;
}

bool TEmbedFlash::ErasePages(uint32_t address, uint8_t pageCount) {
  // Rounds down to the start of the page: with 4 KiB pages, 0x1234 becomes 0x1000.
  const uint32_t page = address & ~(pageSize - 1);
  std::array<uint8_t, kEraseAnswerBytes> answer{};
  if (Request(port_, sleeper_, EraseRequest(Address16(page), pageCount), answer.data(),
              answer.size())) {
    errorCode = answer[kEraseStatusPos];
    failAddress = answer[kEraseValueHighPos] * 256u + answer[kEraseValueLowPos];
    if (errorCode == kEraseDone) return true;
    failure = "status " + std::to_string(errorCode);
  } else {
    failure = kNoAnswer;
  }
  // Every failure, a wrong status as well as no answer, ends with the generic erase code and the
  // requested page. The answer's own status then survives only in the failure text.
  errorCode = kFlashEraseFailed;
  failAddress = page;
  return false;
}

uint32_t TEmbedFlash::ProgramFlash(uint32_t address, uint32_t length, const uint8_t* data) {
  length = Clipped(address, length);
  std::vector<uint8_t> message;
  try {
    // Header and data go out as one message of the clipped length plus the 8 header bytes. An
    // allocation that fails gives 0 with nothing sent.
    message.resize(kIspHeaderBytes + length);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const IspHeaderBytes header =
      HeaderBytes(ProgramRequest(Address16(address), static_cast<uint16_t>(length)));
  std::copy(header.begin(), header.end(), message.begin());
  std::copy_n(data, length, message.begin() + kIspHeaderBytes);
  size_t sent = 0;
  sleeper_.SleepMs(kRequestWaitMs);
  const SerialPort::Pieces pieces = port_.SendInPieces(message.data(), message.size(), &sent);
  // Set on every call, so it describes only the last programming attempt; any result other than
  // kAllSent returns 0.
  goAheadMissing = pieces == SerialPort::Pieces::kNoGoAhead;
  if (pieces == SerialPort::Pieces::kAllSent) return length;
  failure = (goAheadMissing ? "no go-ahead after " : "the line took no more after ") +
            std::to_string(sent) + " of " + std::to_string(message.size()) + " bytes";
  return 0;
}

uint32_t TEmbedFlash::ReadFlash(uint32_t address, uint32_t length, uint8_t* buffer) {
  length = Clipped(address, length);
  const IspHeader request = ReadRequest(Address16(address), static_cast<uint16_t>(length));
  // The answer is read straight into buffer, which must hold the clipped length. Near the window's
  // end the returned count may be less than was asked.
  if (Request(port_, sleeper_, request, buffer, length)) return length;
  failure = "no answer of " + std::to_string(length) + " bytes";
  return 0;
}

}  // namespace vfd
