// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/boot_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "sim/display_model.h"
#include "sim/display_state.h"

namespace vfd::sim {

namespace {

// Header positions and values, as the display reads them.
constexpr size_t kHeaderBytes = 8;
// Positions in the 8-byte header; value, index and length are 16-bit fields stored low byte first.
constexpr size_t kTypePos = 0;
constexpr size_t kRequestPos = 1;
constexpr size_t kValuePos = 2;
constexpr size_t kIndexPos = 4;
constexpr size_t kLengthPos = 6;
constexpr size_t kPieceBytes = 8;

constexpr uint8_t kToDisplay = 0x40;
constexpr uint8_t kFromDisplay = 0xC0;
constexpr uint8_t kSync = 0xF0;
constexpr uint8_t kFlashId = 0xF1;
constexpr uint8_t kErase = 0xF2;
constexpr uint8_t kRead = 0xF3;
constexpr uint8_t kProgram = 0xF4;
constexpr uint8_t kFinalize = 0xF9;

constexpr uint16_t kSyncProbe = 0;
constexpr uint16_t kSyncIdentity = 1;
constexpr uint8_t kSyncAnswer = 0xAA;
constexpr uint8_t kGoAheadByte = 0x06;
constexpr uint8_t kManufacturerId = 0xDA;
constexpr uint8_t kDeviceId = 0xB6;
constexpr uint8_t kWrongDeviceId = 0xB7;
constexpr uint8_t kEraseDone = 0;
constexpr uint8_t kEraseFailed = 1;
constexpr uint8_t kEraseProtected = 2;  // the boot loader's own page

// The application's version record: "PN:" and a text that begins with "7Q".
constexpr std::string_view kRecordStart = "PN:7Q";
constexpr size_t kRecordPrefixBytes = 3;

constexpr const char* kFlashFileSuffix = ".flash";

// A request byte under the other type, such as 40 F1, is no request and is dropped as noise.
bool KnownRequest(uint8_t type, uint8_t request) {
  if (type == kToDisplay) return request == kSync || request == kProgram || request == kFinalize;
  if (type == kFromDisplay) return request == kFlashId || request == kErase || request == kRead;
  return false;
}

// Low byte, then high byte: bytes 34 12 give 0x1234.
uint16_t Field(const std::vector<uint8_t>& header, size_t pos) {
  return static_cast<uint16_t>(header[pos] | header[pos + 1] << 8);
}

// With silent set, the bytes are dropped, while the caller still records effects.
void Answer(bool silent, FeedResult& out, std::initializer_list<uint8_t> bytes) {
  if (!silent) out.answer.insert(out.answer.end(), bytes);
}

// The firmware text of the application in flash, from its version record; empty without one.
std::string FirmwareTextInFlash(const std::vector<uint8_t>& flash) {
  // The search starts above the boot loader's 4 KiB. The text keeps what follows "PN:", so it
  // begins with "7Q", and it ends at a 0 or FF byte, at the end of flash or at
  // kFirmwareTextMaxBytes.
  const auto begin = flash.begin() + kBootLoaderBytes;
  const auto at = std::search(begin, flash.end(), kRecordStart.begin(), kRecordStart.end());
  if (at == flash.end()) return {};
  std::string text;
  for (auto it = at + kRecordPrefixBytes; it != flash.end() && text.size() < kFirmwareTextMaxBytes; ++it) {
    if (*it == 0 || *it == kErasedByte) break;
    text += static_cast<char>(*it);
  }
  return text;
}

}  // namespace

struct BootLoader::Request {
  uint8_t type;
  uint8_t request;
  uint16_t value;
  uint16_t index;
  uint16_t length;
};

// The boot loader's 4 KiB are zeros, every other byte is erased (FF), and the marker 55 stands at
// FFFF, so PowerOn does not force boot mode.
std::vector<uint8_t> FactoryFlash() {
  std::vector<uint8_t> flash(kFlashBytes, kErasedByte);
  std::fill_n(flash.begin(), kBootLoaderBytes, 0x00);
  flash[kUserModeMarkerAddress] = kUserModeMarker;
  return flash;
}

// bootMode is only ever set here: a flash of the wrong size or without the marker forces the boot
// loader, and a good flash leaves the flag as it was.
void PowerOn(DisplayState& state) {
  if (state.flash.size() != kFlashBytes || state.flash[kUserModeMarkerAddress] != kUserModeMarker) {
    state.bootMode = true;
  }
}

std::string FlashPathBeside(const std::string& statePath) { return statePath + kFlashFileSuffix; }

// One byte more than the flash is asked for, so a longer file reads 65537 bytes and a shorter or
// missing one reads fewer. Both are refused, and state.flash is kept.
bool LoadFlashFile(const std::string& path, DisplayState& state, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> flash(kFlashBytes + 1);
  in.read(reinterpret_cast<char*>(flash.data()), static_cast<std::streamsize>(flash.size()));
  if (in.bad() || static_cast<size_t>(in.gcount()) != kFlashBytes) {
    error = "the flash file " + path + " is not 65536 bytes long; fix or delete it";
    return false;
  }
  flash.resize(kFlashBytes);
  state.flash = std::move(flash);
  return true;
}

bool SaveFlashFile(const std::string& path, const DisplayState& state, std::string& error) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(state.flash.data()),
              static_cast<std::streamsize>(state.flash.size()));
    if (!out.flush()) {
      error = "cannot write the flash to " + temp;
      return false;
    }
  }
  std::error_code ec;
  // The temporary replaces path whole. On failure the temporary is removed and the old file is
  // untouched.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot save the flash to " + path + ": " + ec.message() + "; the old file is kept";
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

size_t BootLoader::Feed(std::span<const uint8_t> bytes, DisplayState& state,
                        const BootLoaderFaults& faults, bool silent, FeedResult& out) {
  silent = silent || faults.silent;
  size_t taken = 0;
  // The loop stops as soon as a finalize leaves boot mode, so the bytes after it are left for the
  // application.
  while (taken < bytes.size() && state.bootMode) {
    const uint8_t byte = bytes[taken++];
    if (vanished_) continue;
    if (dataLeft_ != 0) {
      TakeData(byte, state, faults, silent, out);
      continue;
    }
    // Bytes 40 41 arriving: 40 may start a request, but 40 41 is no known pair, so 40 is dropped;
    // then 41 is no type and is dropped too.
    header_.push_back(byte);
    // Noise: drop bytes from the front until they could start a request.
    while (!header_.empty() &&
           (header_.size() == 1 ? header_[kTypePos] != kToDisplay && header_[kTypePos] != kFromDisplay
                                : !KnownRequest(header_[kTypePos], header_[kRequestPos]))) {
      header_.erase(header_.begin());
    }
    // Only a full header is decoded, and the buffer is emptied before Handle so the next byte
    // starts a new request.
    if (header_.size() < kHeaderBytes) continue;
    const Request r{header_[kTypePos], header_[kRequestPos], Field(header_, kValuePos),
                    Field(header_, kIndexPos), Field(header_, kLengthPos)};
    header_.clear();
    Handle(r, state, faults, silent, out);
  }
  return taken;
}

// A gap ends a partial header and abandons the rest of a program request's data.
void BootLoader::FrameGapElapsed() {
  header_.clear();
  dataLeft_ = 0;
}

void BootLoader::Handle(const Request& r, DisplayState& state, const BootLoaderFaults& faults,
                        bool silent, FeedResult& out) {
  switch (r.request) {
    case kSync:
      if (r.value == kSyncProbe) Answer(silent, out, {kSyncAnswer});
      // The identity text goes out directly rather than through Answer, so it checks silent
      // itself; it is cut to kBootIdentityMaxBytes.
      if (r.value == kSyncIdentity && !silent) {
        const std::string text = state.bootIdentityText.substr(0, kBootIdentityMaxBytes);
        out.answer.insert(out.answer.end(), text.begin(), text.end());
      }
      return;
    case kFlashId:
      Answer(silent, out, {kManufacturerId, faults.wrongFlashId ? kWrongDeviceId : kDeviceId});
      return;
    case kErase: {
      // With value 0x2345 and index 3, pages 0x2000, 0x3000 and 0x4000 are erased and the answer
      // is 00 20 00. Only the low byte of index counts pages, and pages past the end of flash are
      // not reached.
      const uint32_t first = r.value & ~(kFlashPageBytes - 1);
      uint8_t status = kEraseDone;
      for (uint32_t page = first, n = 0; n < (r.index & 0xFF) && page < kFlashBytes;
           ++n, page += kFlashPageBytes) {
        // Erasing stops at the first protected or failing page; the pages before it stay erased,
        // but kFlashErased is not reported, and the answer carries that status.
        if (page < kBootLoaderBytes) status = kEraseProtected;
        else if (faults.eraseFailsAtPage == page) status = kEraseFailed;
        if (status != kEraseDone) break;
        std::fill_n(state.flash.begin() + page, kFlashPageBytes, kErasedByte);
      }
      if (status == kEraseDone) out.effects.push_back(Effect::kFlashErased);
      Answer(silent, out, {status, static_cast<uint8_t>(first >> 8), static_cast<uint8_t>(first & 0xFF)});
      return;
    }
    case kRead:
      if (silent) return;
      // Reading stops at the end of flash: value FFF0 with length 0x20 answers 16 bytes.
      for (uint32_t a = r.value; a < kFlashBytes && a < r.value + r.length; ++a) {
        out.answer.push_back(faults.corruptReadAt == a ? kErasedByte : state.flash[a]);
      }
      return;
    case kProgram:
      dataAddress_ = r.value;
      dataLeft_ = r.length;
      pieceFill_ = 0;
      // A zero length leaves no data pending and sends no go-ahead.
      if (dataLeft_ != 0) GoAhead(faults, silent, out);
      return;
    case kFinalize: {
      // kRestarted is recorded even when the marker is missing and the display stays in its boot
      // loader.
      out.effects.push_back(Effect::kRestarted);
      if (state.flash[kUserModeMarkerAddress] != kUserModeMarker) return;  // stays here
      state.bootMode = false;
      // Without a version record, the firmware text from before is kept.
      if (std::string text = FirmwareTextInFlash(state.flash); !text.empty()) {
        state.firmwareText = std::move(text);
      }
      return;
    }
    default:
      return;
  }
}

// Each data byte is ANDed into flash, so bits only go from 1 to 0. With length 20, go-aheads
// follow the header and data bytes 8 and 16; byte 20 ends the request with kFlashProgrammed and no
// go-ahead.
void BootLoader::TakeData(uint8_t byte, DisplayState& state, const BootLoaderFaults& faults,
                          bool silent, FeedResult& out) {
  // Programming clears bits only; the boot loader's own 4 KiB stay as they are.
  const bool lost = faults.markerFails && dataAddress_ == kUserModeMarkerAddress;
  // A byte aimed below 4 KiB, past FFFF, or at the marker under markerFails still counts towards
  // the length but changes nothing.
  if (dataAddress_ >= kBootLoaderBytes && dataAddress_ < kFlashBytes && !lost) {
    state.flash[dataAddress_] &= byte;
  }
  ++dataAddress_;
  --dataLeft_;
  if (dataLeft_ == 0) {
    out.effects.push_back(Effect::kFlashProgrammed);
    return;
  }
  if (++pieceFill_ == kPieceBytes) {
    pieceFill_ = 0;
    GoAhead(faults, silent, out);
  }
}

void BootLoader::GoAhead(const BootLoaderFaults& faults, bool silent, FeedResult& out) {
  // vanishesAfter is checked first: once that many go-aheads have gone out, the next call silences
  // the boot loader for good and drops any partial request.
  if (faults.vanishesAfter && goAheadsSent_ >= *faults.vanishesAfter) {
    vanished_ = true;
    header_.clear();
    dataLeft_ = 0;
    return;
  }
  // Past goAheadStopsAfter the byte is withheld and not counted, while the data bytes are still
  // taken.
  if (faults.goAheadStopsAfter && goAheadsSent_ >= *faults.goAheadStopsAfter) return;
  // The count rises even when silent, so the fault limits count go-aheads that would have been
  // sent.
  ++goAheadsSent_;
  Answer(silent, out, {kGoAheadByte});
}

}  // namespace vfd::sim
