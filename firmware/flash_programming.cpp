#include "firmware/flash_programming.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <vector>

#include "firmware/update_notify.h"
#include "platform/debug_trace.h"

namespace vfd {
namespace {

constexpr uint8_t kErasePageCount = 1;
constexpr uint32_t kTopPageAddress = 0xFFFF;

// A failure inside the update: the text goes to the trace, the code to errorCode.
class TExceptWithErrMsg : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <typename... Args>
std::string Format(const char* format, Args... args) {
  char text[260];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

class Programming {
 public:
  Programming(TFlashDevice& device, WorkerNotifications& notify, const std::atomic<bool>& stop)
      : d_(device), notify_(notify), stop_(stop) {}

  void Run(const std::string& workingCopy);

 private:
  // Sets errorCode unless the failing operation has set it already.
  [[noreturn]] void Fail(uint8_t code, const std::string& text, bool codeSetByStep = false) {
    if (!codeSetByStep) d_.errorCode = code;
    throw TExceptWithErrMsg(text);
  }
  void StopCheck() {
    if (stop_.load()) Fail(kFlashStopped, "Aborted");
  }
  void Erase(uint32_t address, uint32_t reportedAddress);
  uint32_t ReadChunk(uint32_t offset, uint8_t* into);
  void ProgramPass();
  void VerifyPass();
  float Share(uint64_t done) const {
    return static_cast<float>(static_cast<long double>(done) / (size_ - d_.userCodeStart));
  }

  TFlashDevice& d_;
  WorkerNotifications& notify_;
  const std::atomic<bool>& stop_;
  std::vector<uint8_t> buffer_;  // the chunk from the working copy, then the chunk from flash
  uint64_t size_ = 0;
  uint32_t chunk_ = 0;
};

void Programming::Erase(uint32_t address, uint32_t reportedAddress) {
  if (!d_.ErasePages(address, kErasePageCount)) {
    Fail(kFlashEraseFailed, Format("Erase Flash Failed at 0x%x", reportedAddress), true);
  }
  DebugTrace("erase page adr %x, %d pages", address, kErasePageCount);
}

uint32_t Programming::ReadChunk(uint32_t offset, uint8_t* into) {
  const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(chunk_, size_ - offset));
  StopCheck();
  uint32_t got = count;
  if (!d_.ReadImageChunk(into, got) || got != count) {
    d_.failAddress = offset;
    Fail(kFlashReadFileFailed, Format("Read File Failed at 0x%x", offset));
  }
  DebugTrace("read file adr 0x%x, 0x%x bytes", offset, count);
  return count;
}

void Programming::ProgramPass() {
  uint32_t address = d_.userCodeStart;
  uint32_t offset = d_.userCodeStart;
  if (!d_.SeekImage(offset)) Fail(kFlashReadFileFailed, Format("Read File Failed at 0x%x", offset));
  while (offset != size_) {
    if (address < d_.FlashSize - d_.pageSize) {  // the top page was erased first
      StopCheck();
      Erase(address, offset);
    }
    const uint32_t count = ReadChunk(offset, buffer_.data());
    offset += count;
    for (uint32_t done = 0; address != offset;) {
      StopCheck();
      const uint32_t n = d_.ProgramFlash(address, count - done, buffer_.data() + done);
      if (n == 0) {
        d_.failAddress = address;
        Fail(kFlashProgramFailed, Format("Program Flash Failed at 0x%x", address));
      }
      DebugTrace("program flash adr %x, %x bytes", address, n);
      address += n;
      done += n;
      notify_.Notify(kNotifyProgrammed, Share(address - d_.userCodeStart));
    }
  }
}

void Programming::VerifyPass() {
  uint8_t* const image = buffer_.data();
  uint8_t* const flash = buffer_.data() + chunk_;
  uint32_t offset = d_.userCodeStart;
  uint32_t readAddress = d_.userCodeStart;
  if (!d_.SeekImage(offset)) Fail(kFlashReadFileFailed, Format("Read File Failed at 0x%x", offset));
  while (offset != size_) {
    const uint32_t count = ReadChunk(offset, image);
    for (uint32_t done = 0; readAddress != offset + count;) {
      StopCheck();
      const uint32_t n = d_.ReadFlash(readAddress, count - done, flash + done);
      if (n == 0) {
        d_.failAddress = readAddress;
        Fail(kFlashReadFailed, Format("Read Flash Failed at 0x%x", readAddress));
      }
      DebugTrace("read flash adr %x, %x bytes", readAddress, count - done);
      done += n;
      readAddress += n;
    }
    const auto [differsImage, differsFlash] = std::mismatch(image, image + count, flash);
    if (differsImage != image + count) {
      d_.verifyReadByte = *differsFlash;
      d_.verifyExpectedByte = *differsImage;
      d_.failAddress = offset + static_cast<uint32_t>(differsImage - image);
      Fail(kFlashVerifyFailed, Format("Verify Flash Failed at 0x%x (%02x, should be %02x)",
                                      d_.failAddress, d_.verifyReadByte, d_.verifyExpectedByte));
    }
    notify_.Notify(kNotifyVerified, Share(offset - d_.userCodeStart));
    DebugTrace("compare buf for adr %x, %x bytes ok", offset, count);
    offset += count;
  }
}

void Programming::Run(const std::string& workingCopy) {
  d_.errorCode = kFlashOk;
  StopCheck();
  if (!d_.PrepareForISP()) Fail(kFlashPrepareFailed, "Prepare For ISP Failed", true);
  if (!d_.GetFlashID()) Fail(kFlashIdFailed, "Get Flash ID Failed");
  chunk_ = static_cast<uint32_t>(d_.pagesPerErase) * d_.pageSize;
  try {
    buffer_.resize(2 * size_t{chunk_});
  } catch (const std::bad_alloc&) {
    Fail(kFlashBufferFailed, "Allocate buffer failed");
  }
  if (!d_.OpenImage(workingCopy)) Fail(kFlashOpenFileFailed, "Open File Failed");
  size_ = d_.ImageSize();
  if (size_ > d_.FlashSize) Fail(kFlashFileTooLarge, "File Too Large");
  if (size_ < d_.userCodeStart) Fail(kFlashFileTooSmall, "File Too Small");
  notify_.Notify(kNotifyProgramStart, 0.0f);

  Erase(kTopPageAddress, kTopPageAddress);
  ProgramPass();
  notify_.Notify(kNotifyVerifyStart, 0.0f);
  VerifyPass();
}

}  // namespace

void RunProgramming(TFlashDevice& device, const std::string& workingCopy,
                    WorkerNotifications& notify, const std::atomic<bool>& stopRequested) {
  Programming programming(device, notify, stopRequested);
  try {
    programming.Run(workingCopy);
  } catch (const TExceptWithErrMsg& e) {
    LogFailure(e.what());
  }
  device.CloseImage();
}

}  // namespace vfd
