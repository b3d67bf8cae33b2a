// SPDX-License-Identifier: GPL-3.0-or-later
// The display's boot loader, as the display runs it: requests of 8 header bytes
//   <type> <request> <value lo hi> <index lo hi> <length lo hi>
// at 115200 8N1, on a 64 KiB flash whose lowest 4 KiB hold the boot loader itself.
//   40 F0 00 00 ..        sync: AA
//   40 F0 01 00 ..        identification text (up to 20 bytes)
//   C0 F1 ..              flash ID: DA B6
//   C0 F2 aL aH n ..      erase n 4 KiB pages from the page holding a: status (0 = done), then
//                         the page address high byte first
//   C0 F3 aL aH .. lL lH  read: exactly l bytes of flash
//   40 F4 aL aH .. lL lH  program l bytes from a: the header and the data come in 8-byte
//                         pieces, and every piece but the last is answered with one go-ahead
//                         byte; programming only clears bits, as on any flash
//   40 F9 ..              finalize: no answer; the display restarts, into its application when
//                         the user-mode marker 55 stands at FFFF, else into the boot loader
// Bytes that start no request are noise and are dropped one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vfd::sim {

struct DisplayState;
struct FeedResult;

inline constexpr size_t kFlashBytes = 0x10000;
inline constexpr uint32_t kBootLoaderBytes = 0x1000;  // never erased or programmed
inline constexpr uint32_t kFlashPageBytes = 0x1000;
inline constexpr uint32_t kUserModeMarkerAddress = 0xFFFF;
inline constexpr uint8_t kUserModeMarker = 0x55;
inline constexpr uint8_t kErasedByte = 0xFF;

// A display fresh from the factory: its boot loader, an application and the marker.
std::vector<uint8_t> FactoryFlash();

// What the display does at power-on: without the user-mode marker it stays in its boot loader.
void PowerOn(DisplayState& state);

// The flash file beside a state file: "<state file>.flash", 65536 raw bytes.
std::string FlashPathBeside(const std::string& statePath);
// Reads the flash file into state.flash; false with `error` naming the file when it cannot be
// read or is not 65536 bytes (state.flash is then unchanged).
bool LoadFlashFile(const std::string& path, DisplayState& state, std::string& error);
// Writes a temporary file and renames it into place.
bool SaveFlashFile(const std::string& path, const DisplayState& state, std::string& error);

struct BootLoaderFaults {
  bool silent = false;        // answers nothing, though the application took the switch
  bool wrongFlashId = false;  // answers DA B7
  bool markerFails = false;   // programming the user-mode marker leaves FFFF erased
  // Erasing this page answers status 1.
  std::optional<uint32_t> eraseFailsAtPage = std::nullopt;
  // This byte reads back as FF.
  std::optional<uint32_t> corruptReadAt = std::nullopt;
  // No go-ahead byte once this many were sent.
  std::optional<uint32_t> goAheadStopsAfter = std::nullopt;
  // Answers nothing more once this many go-ahead bytes were sent.
  std::optional<uint32_t> vanishesAfter = std::nullopt;
  bool operator==(const BootLoaderFaults&) const = default;
};

class BootLoader {
 public:
  // Takes bytes that arrived while the display is in its boot loader. Returns how many it
  // took: all of them, unless a finalize request ended the boot loader (the rest is for the
  // application).
  size_t Feed(std::span<const uint8_t> bytes, DisplayState& state, const BootLoaderFaults& faults,
              bool silent, FeedResult& out);
  // No byte came for a while: a request in progress is dropped.
  void FrameGapElapsed();
  bool HasPartialRequest() const { return !header_.empty() || dataLeft_ != 0; }

 private:
  struct Request;
  void Handle(const Request& r, DisplayState& state, const BootLoaderFaults& faults, bool silent,
              FeedResult& out);
  void TakeData(uint8_t byte, DisplayState& state, const BootLoaderFaults& faults, bool silent,
                FeedResult& out);
  void GoAhead(const BootLoaderFaults& faults, bool silent, FeedResult& out);

  std::vector<uint8_t> header_;
  uint32_t dataAddress_ = 0;
  uint32_t dataLeft_ = 0;
  uint32_t pieceFill_ = 0;
  uint32_t goAheadsSent_ = 0;
  bool vanished_ = false;
};

}  // namespace vfd::sim
