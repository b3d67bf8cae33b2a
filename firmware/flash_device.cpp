// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/flash_device.h"

#include <filesystem>
#include <system_error>

#include "firmware/hex_text.h"
#include "firmware/isp_request.h"

namespace vfd {

// Sends the 8-byte sync header with the probe value and takes one answer byte. errorCode is
// written only on the failure paths, so a good sync leaves whatever code was already set.
bool TFlashDevice::PrepareForISP() {
  const IspHeaderBytes sync = HeaderBytes(SyncRequest(kSyncProbe));
  uint8_t answer = 0;
  size_t count = 0;
  if (!port_.Transact(sync.data(), sync.size(), &count, 1, &answer)) {
    failure = kNoAnswer;
  } else if (answer != kSyncAnswer) {
    failure = "answered " + HexByte(answer);
  } else {
    return true;
  }
  errorCode = kFlashPrepareFailed;
  return false;
}

// errorCode is set to 13 before either request, so every early return leaves it. A failed
// ProgramFlash or ReadFlash has already filled in failure itself.
bool TFlashDevice::ActivateUserMode() {
  errorCode = kFlashActivateFailed;
  const uint8_t marker = kUserModeMarker;
  uint8_t readBack = 0;
  if (ProgramFlash(kUserModeMarkerAddress, 1, &marker) != 1 ||
      ReadFlash(kUserModeMarkerAddress, 1, &readBack) != 1) {
    return false;
  }
  if (readBack != kUserModeMarker) {
    failure = "read back as " + HexByte(readBack);
    return false;
  }
  errorCode = kFlashOk;
  return true;
}

// Only sent, no answer is read. A send that does not get every piece out counts as failure.
bool TFlashDevice::FinalizeISP() {
  const IspHeaderBytes finalize = HeaderBytes(FinalizeRequest());
  size_t count = 0;
  const SerialPort::Pieces sent = port_.SendInPieces(finalize.data(), finalize.size(), &count);
  if (sent == SerialPort::Pieces::kAllSent) return true;
  failure = "the line took no request";
  errorCode = kFlashFinalizeFailed;
  return false;
}

// Any image opened before is closed first. imageSize_ is set only once the file has a size and
// also opens.
bool TFlashDevice::OpenImage(const std::string& path) {
  CloseImage();
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  image_.open(path, std::ios::binary);
  if (!image_) return false;
  imageSize_ = size;
  return true;
}

// The clear is needed because a pass that read to the end leaves the eof and fail bits set, and
// seekg does nothing while failbit is set.
bool TFlashDevice::SeekImage(uint64_t offset) {
  image_.clear();
  return static_cast<bool>(image_.seekg(static_cast<std::streamoff>(offset)));
}

// A short read at the end of the file sets failbit but still returns true. The caller detects it
// by comparing count with the number it asked for.
bool TFlashDevice::ReadImageChunk(uint8_t* buffer, uint32_t& count) {
  if (!image_.is_open()) {
    count = 0;
    return false;
  }
  image_.read(reinterpret_cast<char*>(buffer), count);
  count = static_cast<uint32_t>(image_.gcount());
  return !image_.bad();
}

void TFlashDevice::CloseImage() {
  if (image_.is_open()) image_.close();
  image_.clear();
  imageSize_ = 0;
}

}  // namespace vfd
