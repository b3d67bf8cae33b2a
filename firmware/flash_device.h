// SPDX-License-Identifier: GPL-3.0-or-later
// The flash-programming object of one firmware update: the flash geometry the boot loader
// reported, the working copy being programmed, and which step failed (errorCode). The four
// virtual operations are the boot loader's requests (TEmbedFlash); preparing, activating the
// user-mode code and finalizing are the same for every boot loader.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "device/serial_port.h"
#include "platform/sleeper.h"

namespace vfd {

// errorCode values: the step that failed.
enum FlashError : uint8_t {
  kFlashOk = 0,
  kFlashPrepareFailed = 1,
  kFlashIdFailed = 2,
  kFlashOpenFileFailed = 3,
  kFlashFileTooSmall = 4,   // shorter than 0x1000: nothing to program, refused before any erase
  kFlashFileTooLarge = 5,
  kFlashBufferFailed = 6,
  kFlashReadFileFailed = 7,
  kFlashEraseFailed = 9,
  kFlashProgramFailed = 10,
  kFlashReadFailed = 11,
  kFlashVerifyFailed = 12,
  kFlashActivateFailed = 13,
  kFlashFinalizeFailed = 14,
  kFlashStopped = 15,
};

// A request's failure when nothing came back.
inline constexpr char kNoAnswer[] = "no answer";

// The user-mode marker: this byte at the top of the flash tells the display to start its
// application instead of staying in the boot loader.
inline constexpr uint32_t kUserModeMarkerAddress = 0xFFFF;
inline constexpr uint8_t kUserModeMarker = 0x55;
// The flash is a 64 KiB window; lengths are clipped to stay inside it.
inline constexpr uint32_t kAddressWindow = 0x10000;

class TFlashDevice {
 public:
  // Every request goes through `port` (opened at 115200 by the update's start); the waits
  // before requests through `sleeper`.
  TFlashDevice(SerialPort& port, Sleeper& sleeper) : port_(port), sleeper_(sleeper) {}
  virtual ~TFlashDevice() = default;
  TFlashDevice(const TFlashDevice&) = delete;
  TFlashDevice& operator=(const TFlashDevice&) = delete;

  // Every request that fails says in `failure` what it met on the line ("no answer",
  // "answered DA B7", "status 1", "no go-ahead after 704 of 4104 bytes"); the caller names
  // the step and the place.

  // Reads the flash ID into manufacturerId/deviceId and sets the geometry; false for an
  // unknown part or no answer (the caller sets errorCode).
  virtual bool GetFlashID() = 0;
  // Erases pageCount pages from the page holding address; false with errorCode 9 and
  // failAddress the page. After a good erase failAddress holds the answer's 16-bit value.
  virtual bool ErasePages(uint32_t address, uint8_t pageCount) = 0;
  // The data bytes programmed (length clipped to the 64 KiB window), 0 on failure;
  // goAheadMissing tells a display that stopped answering from a line that took no bytes.
  virtual uint32_t ProgramFlash(uint32_t address, uint32_t length, const uint8_t* data) = 0;
  // The bytes read (length clipped likewise), 0 on failure; never a partial count.
  virtual uint32_t ReadFlash(uint32_t address, uint32_t length, uint8_t* buffer) = 0;

  // The sync request answered with AA; else errorCode 1.
  bool PrepareForISP();
  // Writes the user-mode marker and reads it back; errorCode 13 until it succeeds.
  bool ActivateUserMode();
  // The finalize request; errorCode 14 when it cannot be sent (an earlier code stays).
  bool FinalizeISP();

  // The working copy, read in chunks by the programming thread.
  bool OpenImage(const std::string& path);
  uint64_t ImageSize() const { return imageSize_; }
  bool SeekImage(uint64_t offset);
  // Reads up to count bytes at the current position; count becomes the number read.
  bool ReadImageChunk(uint8_t* buffer, uint32_t& count);
  void CloseImage();

  uint8_t manufacturerId = 0xFF;
  uint8_t deviceId = 0xFF;
  uint32_t pageSize = 0;
  uint32_t FlashSize = 0;
  uint32_t userCodeStart = 0;
  uint8_t verifyReadByte = 0;
  uint8_t verifyExpectedByte = 0;
  uint32_t failAddress = 0;
  int32_t pagesPerErase = 0;
  uint8_t errorCode = kFlashOk;
  std::string failure;          // what the last failed request met, in words
  bool goAheadMissing = false;  // the last failed program request lacked a go-ahead byte

 protected:
  SerialPort& port_;
  Sleeper& sleeper_;

 private:
  std::ifstream image_;
  uint64_t imageSize_ = 0;
};

}  // namespace vfd
