// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/flash_programming.h"

#include <algorithm>
#include <new>
#include <vector>

#include "firmware/hex_text.h"
#include "firmware/update_notify.h"
#include "platform/debug_trace.h"

namespace vfd {
namespace {

// One page per erase request, both for the top page and for each chunk.
constexpr uint8_t kErasePageCount = 1;
// The top page is addressed through its last byte, which is the user-mode marker's address. So the
// page erased first is the one that holds the marker.
constexpr uint32_t kTopPageAddress = 0xFFFF;

// The state of one programming run over one device. RunProgramming builds one for each call.
class Programming {
 public:
  Programming(TFlashDevice& device, WorkerNotifications& notify, const std::atomic<bool>& stop)
      : d_(device), notify_(notify), stop_(stop) {}

  Outcome Run(const std::string& workingCopy);

 private:
  // Ends the body: errorCode := code unless the failing request has set it already, and the
  // reason, with where the display is left once its top page is gone.
  Outcome Fail(uint8_t code, const std::string& reason, bool codeSetByStep = false) {
    if (!codeSetByStep) d_.errorCode = code;
    return {UPDATE_FAIL, topPageErased_ ? reason + kLeftInBootLoader : reason};
  }
  bool StopRequested() const { return stop_.load(); }
  Outcome Stopped() { return Fail(kFlashStopped, "stopped before the end"); }
  Outcome Start(const std::string& workingCopy);
  Outcome Erase(uint32_t address, uint32_t reportedAddress);
  Outcome ReadChunk(uint32_t offset, uint8_t* into, uint32_t& count);
  Outcome Seek(uint32_t offset);
  Outcome UnreadableAt(uint32_t offset);
  Outcome ProgramPass();
  Outcome VerifyPass();
  // The share of the user code that is done. For example, with userCodeStart 0x1000 and size_
  // 0x5000, 0x2000 bytes done gives 0.5. It is called only inside the passes' loops, which do not
  // run when size_ equals userCodeStart.
  float Share(uint64_t done) const {
    return static_cast<float>(static_cast<long double>(done) / (size_ - d_.userCodeStart));
  }

  TFlashDevice& d_;
  WorkerNotifications& notify_;
  const std::atomic<bool>& stop_;
  std::vector<uint8_t> buffer_;  // the chunk from the working copy, then the chunk from flash
  uint64_t size_ = 0;
  // Bytes per chunk, pagesPerErase times pageSize, set by Start.
  uint32_t chunk_ = 0;
  // Once this is true, every Fail reason ends with kLeftInBootLoader.
  bool topPageErased_ = false;
};

// ErasePages sets errorCode and failure itself, hence codeSetByStep. reportedAddress is the
// address the reason shows; for chunk erases it is the file offset.
Outcome Programming::Erase(uint32_t address, uint32_t reportedAddress) {
  if (!d_.ErasePages(address, kErasePageCount)) {
    return Fail(kFlashEraseFailed,
                "erase refused at page " + HexAddress(reportedAddress) + " (" + d_.failure + ")",
                true);
  }
  DebugTrace("erase page adr %x, %d pages", address, kErasePageCount);
  return {};
}

Outcome Programming::UnreadableAt(uint32_t offset) {
  d_.failAddress = offset;
  return Fail(kFlashReadFileFailed, "the working copy could not be read at " + HexAddress(offset));
}

Outcome Programming::Seek(uint32_t offset) {
  return d_.SeekImage(offset) ? Outcome{} : UnreadableAt(offset);
}

Outcome Programming::ReadChunk(uint32_t offset, uint8_t* into, uint32_t& count) {
  // The last chunk is shorter: with size_ 0x5800, offset 0x5000 and chunk_ 0x1000, count is 0x800.
  count = static_cast<uint32_t>(std::min<uint64_t>(chunk_, size_ - offset));
  if (StopRequested()) return Stopped();
  uint32_t got = count;
  // A read that returns fewer bytes than count fails the same way as a stream error.
  if (!d_.ReadImageChunk(into, got) || got != count) return UnreadableAt(offset);
  DebugTrace("read file adr 0x%x, 0x%x bytes", offset, count);
  return {};
}

// The working copy's offsets are flash addresses. So address and offset both start at
// userCodeStart, and address catches up with offset after each chunk.
Outcome Programming::ProgramPass() {
  uint32_t address = d_.userCodeStart;
  uint32_t offset = d_.userCodeStart;
  if (Outcome o = Seek(offset); !o.Ok()) return o;
  while (offset != size_) {
    if (address < d_.FlashSize - d_.pageSize) {  // the top page was erased first
      if (StopRequested()) return Stopped();
      if (Outcome o = Erase(address, offset); !o.Ok()) return o;
    }
    uint32_t count = 0;
    if (Outcome o = ReadChunk(offset, buffer_.data(), count); !o.Ok()) return o;
    offset += count;
    // ProgramFlash may program fewer bytes than asked for, so requests repeat from the next
    // unprogrammed byte until address reaches offset. done marks the same point in buffer_.
    for (uint32_t done = 0; address != offset;) {
      if (StopRequested()) return Stopped();
      const uint32_t n = d_.ProgramFlash(address, count - done, buffer_.data() + done);
      // Zero means the request failed; goAheadMissing picks the wording of the reason.
      if (n == 0) {
        d_.failAddress = address;
        const std::string place =
            d_.goAheadMissing ? "go-ahead missing at " : "program request not sent at ";
        return Fail(kFlashProgramFailed, place + HexAddress(address) + " (" + d_.failure + ")");
      }
      DebugTrace("program flash adr %x, %x bytes", address, n);
      address += n;
      done += n;
      // Notification 11 is sent after every request, not once per chunk.
      notify_.Notify(kNotifyProgrammed, Share(address - d_.userCodeStart));
    }
  }
  return {};
}

Outcome Programming::VerifyPass() {
  // The buffer's two halves, each chunk_ bytes long: the working copy's chunk goes in the first
  // half, the flash read-back in the second.
  uint8_t* const image = buffer_.data();
  uint8_t* const flash = buffer_.data() + chunk_;
  uint32_t offset = d_.userCodeStart;
  uint32_t readAddress = d_.userCodeStart;
  if (Outcome o = Seek(offset); !o.Ok()) return o;
  while (offset != size_) {
    uint32_t count = 0;
    if (Outcome o = ReadChunk(offset, image, count); !o.Ok()) return o;
    // ReadFlash may return fewer bytes than asked for, so reads repeat until readAddress reaches
    // the chunk's end.
    for (uint32_t done = 0; readAddress != offset + count;) {
      if (StopRequested()) return Stopped();
      const uint32_t n = d_.ReadFlash(readAddress, count - done, flash + done);
      if (n == 0) {
        d_.failAddress = readAddress;
        return Fail(kFlashReadFailed,
                    "read-back failed at " + HexAddress(readAddress) + " (" + d_.failure + ")");
      }
      DebugTrace("read flash adr %x, %x bytes", readAddress, count - done);
      done += n;
      readAddress += n;
    }
    // std::mismatch finds the first differing byte, and its distance from image gives failAddress.
    // For example, offset 0x3000 with a difference at index 0x10 gives 0x3010.
    const auto [differsImage, differsFlash] = std::mismatch(image, image + count, flash);
    if (differsImage != image + count) {
      d_.verifyReadByte = *differsFlash;
      d_.verifyExpectedByte = *differsImage;
      d_.failAddress = offset + static_cast<uint32_t>(differsImage - image);
      return Fail(kFlashVerifyFailed, "verify mismatch at " + HexAddress(d_.failAddress) +
                                          ": expected " + HexByte(d_.verifyExpectedByte) +
                                          ", read " + HexByte(d_.verifyReadByte));
    }
    // This is notified before offset advances, so the share counts only the chunks verified before
    // this one, and the last chunk's notification is below 1.
    notify_.Notify(kNotifyVerified, Share(offset - d_.userCodeStart));
    DebugTrace("compare buf for adr %x, %x bytes ok", offset, count);
    offset += count;
  }
  return {};
}

// Sync, flash ID, buffer and working copy: everything before the first erase.
Outcome Programming::Start(const std::string& workingCopy) {
  // PrepareForISP has already set errorCode 1. GetFlashID leaves the code to this caller, hence
  // the different last argument.
  if (!d_.PrepareForISP()) {
    return Fail(kFlashPrepareFailed,
                "boot loader silent (sync request: " + d_.failure +
                    "); check the cable, power the display off and on, and update again",
                true);
  }
  if (!d_.GetFlashID()) {
    return Fail(kFlashIdFailed,
                d_.failure == kNoAnswer
                    ? "boot loader silent at the flash ID request; power the display off and on, "
                      "and update again"
                    : "unexpected flash ID (" + d_.failure +
                          "): this display's flash cannot take this program's updates");
  }
  chunk_ = static_cast<uint32_t>(d_.pagesPerErase) * d_.pageSize;
  try {
    // Twice chunk_, for VerifyPass's two halves. An allocation failure ends the run with code 6
    // instead of throwing out of the body.
    buffer_.resize(2 * size_t{chunk_});
  } catch (const std::bad_alloc&) {
    return Fail(kFlashBufferFailed, "no memory for the transfer buffer");
  }
  if (!d_.OpenImage(workingCopy)) {
    return Fail(kFlashOpenFileFailed, "the working copy " + workingCopy + " could not be opened");
  }
  size_ = d_.ImageSize();
  // Both size checks come before any erase, so a working copy that is too large or ends below
  // userCodeStart leaves the flash untouched.
  if (size_ > d_.FlashSize) {
    return Fail(kFlashFileTooLarge, "the working copy is larger than the flash (" +
                                        std::to_string(size_) + " bytes)");
  }
  if (size_ < d_.userCodeStart) {
    return Fail(kFlashFileTooSmall, "the working copy ends below 0x1000 (" +
                                        std::to_string(size_) + " bytes)");
  }
  return {};
}

Outcome Programming::Run(const std::string& workingCopy) {
  // Reset so that a code from an earlier run on the same device does not remain.
  d_.errorCode = kFlashOk;
  if (StopRequested()) return Stopped();
  if (Outcome o = Start(workingCopy); !o.Ok()) return o;
  notify_.Notify(kNotifyProgramStart, 0.0f);

  // The top page goes first, and from here on the marker is gone. A failed erase of this page has
  // no kLeftInBootLoader suffix, because topPageErased_ is still false.
  if (Outcome o = Erase(kTopPageAddress, kTopPageAddress); !o.Ok()) return o;
  topPageErased_ = true;
  if (Outcome o = ProgramPass(); !o.Ok()) return o;
  notify_.Notify(kNotifyVerifyStart, 0.0f);
  // VerifyPass's outcome is the outcome of the run.
  return VerifyPass();
}

}  // namespace

Outcome RunProgramming(TFlashDevice& device, const std::string& workingCopy,
                       WorkerNotifications& notify, const std::atomic<bool>& stopRequested) {
  Programming programming(device, notify, stopRequested);
  const Outcome outcome = programming.Run(workingCopy);
  if (!outcome.Ok()) DebugTrace("    ... %s", outcome.detail.c_str());
  // The image is closed for every outcome, good or failed.
  device.CloseImage();
  return outcome;
}

}  // namespace vfd
