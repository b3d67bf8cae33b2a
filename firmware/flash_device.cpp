#include "firmware/flash_device.h"

#include <filesystem>
#include <system_error>

#include "firmware/isp_request.h"
#include "platform/debug_trace.h"

namespace vfd {
namespace {

constexpr char kActivateFailedText[] = "Activate User Mode Code Failed";

}  // namespace

bool TFlashDevice::PrepareForISP() {
  const IspHeaderBytes sync = HeaderBytes(SyncRequest(kSyncProbe));
  uint8_t answer = 0;
  size_t count = 0;
  if (port_.Transact(sync.data(), sync.size(), &count, 1, &answer) && answer == kSyncAnswer) {
    return true;
  }
  errorCode = kFlashPrepareFailed;
  return false;
}

bool TFlashDevice::ActivateUserMode() {
  errorCode = kFlashActivateFailed;
  const uint8_t marker = kUserModeMarker;
  uint8_t readBack = 0;
  if (ProgramFlash(kUserModeMarkerAddress, 1, &marker) != 1 ||
      ReadFlash(kUserModeMarkerAddress, 1, &readBack) != 1 || readBack != kUserModeMarker) {
    LogFailure(kActivateFailedText);
    return false;
  }
  errorCode = kFlashOk;
  return true;
}

bool TFlashDevice::FinalizeISP() {
  const IspHeaderBytes finalize = HeaderBytes(FinalizeRequest());
  size_t count = 0;
  if (port_.SendInPieces(finalize.data(), finalize.size(), &count)) return true;
  errorCode = kFlashFinalizeFailed;
  return false;
}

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

bool TFlashDevice::SeekImage(uint64_t offset) {
  image_.clear();
  return static_cast<bool>(image_.seekg(static_cast<std::streamoff>(offset)));
}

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
