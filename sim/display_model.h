// SPDX-License-Identifier: GPL-3.0-or-later
// The display's firmware as a pure function of the bytes it receives: Feed() takes whatever
// arrived on the line (frames split across reads, glued together, mixed with noise) and gives
// back the bytes the display answers and what happened to it. No I/O and no clock here;
// PtyDisplay puts the model on a pseudo-terminal.
//
// Rules of the display that the program relies on:
//  - The character-set frame shifts: DL1 <- the current character set, then the character
//    set <- the frame's value. The code-page frame does the same with DL2 and the code page.
//    The program sends each frame twice (first DL1/DL2, then the set/page), so a write
//    followed by a read returns what was written.
//  - A variant-1 display takes its line codes translated on the wire (baud '1' '0' '7' '6' for
//    4800 9600 19200 38400, parity '1' '3' '5' for none even odd) and its command type in the
//    variant-1 list numbering; it reports line codes in the plain numbering and the command
//    type in its own numbering (see DisplaySettings::commandType).
//  - With 7 data bits the display compares and sends 7 bits of every byte.
//  - The boot loader listens at 115200 8N1 and answers only its own requests (boot_loader.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/display_state.h"

namespace vfd::sim {

inline constexpr uint32_t kBootLoaderBaud = 115200;
// Length of the message answer under the short-message fault.
inline constexpr size_t kShortMessageAnswerBytes = 12;
// Length of the defaults answer under the short-defaults fault.
inline constexpr size_t kShortDefaultsAnswerBytes = 3;

// What a frame did to the display besides its answer.
enum class Effect {
  kSettingStored,         // a settings frame changed the stored settings
  kLineSettingsChanged,   // from now on the display listens at other line settings
  kFactoryReset,          // "set default" restored the factory settings
  kCleared,               // a clear frame blanked the screen
  kDemoRan,               // the demonstration ran
  kEnteredBootLoader,     // the boot loader took over (115200 8N1)
  kFlashErased,           // the boot loader erased flash pages
  kFlashProgrammed,       // the boot loader took the whole data of a program request
  kRestarted,             // finalize: the display restarted (into its application if marked)
  kFontCellStored,        // a define or disable frame changed a user-defined character
  kLogoPageStored,        // a logo page frame filled one page of the logo memory
  kTextShown,             // bytes outside any frame reached the screen as text
};

// The pause between the halves of an answer under the split-answers fault.
inline constexpr int kSplitAnswerGapMs = 150;

// Wrong behaviours to test the program's handling of a faulty display.
struct Faults {
  bool silent = false;         // answers nothing at all
  bool noPnPrefix = false;     // identity answer without "PN:"
  bool shortDefaults = false;  // defaults answer of 3 bytes
  bool shortMessage = false;   // message answer cut to 12 bytes
  bool ignoreCommandType = false;  // takes the command-type frame off the line, keeps its type
  bool vanishAfterLineChange = false;  // falls silent once its line settings changed
  bool splitAnswers = false;  // every answer in two halves, kSplitAnswerGapMs apart (the wire)
  BootLoaderFaults boot = {};
  FontFaults font = {};
};

struct FeedResult {
  std::vector<uint8_t> answer;
  std::vector<Effect> effects;
};

class DisplayModel {
 public:
  explicit DisplayModel(DisplayState state = {}, Faults faults = {});

  FeedResult Feed(const uint8_t* data, size_t n);
  FeedResult Feed(const std::vector<uint8_t>& bytes) { return Feed(bytes.data(), bytes.size()); }

  // No byte came for a while: a frame still incomplete never will be. Its first byte is taken
  // for noise and the bytes after it are searched again for whole frames.
  FeedResult FrameGapElapsed();
  // The line carried noise (bytes at a wrong speed): the frame in progress is lost.
  void DiscardPartialFrame() {
    pending_.clear();
    bootLoader_.FrameGapElapsed();
  }
  bool HasPartialFrame() const { return !pending_.empty() || bootLoader_.HasPartialRequest(); }

  // Bits per second the display listens and answers at.
  uint32_t ListeningBaud() const;
  // Whether the display listens at odd parity (never in the boot loader, which runs 8N1).
  bool ListeningOddParity() const;
  bool SevenDataBits() const;

  const DisplayState& State() const { return state_; }
  DisplayState& State() { return state_; }
  const Faults& GetFaults() const { return faults_; }
  void SetFaults(const Faults& faults) { faults_ = faults; }

 private:
  // Handles every whole frame at the front of pending_; keeps an incomplete one.
  void ParsePending(FeedResult& out);
  // A byte outside any frame: text on the screen.
  void ShowAsText(uint8_t byte, FeedResult& out);
  uint8_t ByteMask() const { return SevenDataBits() ? 0x7F : 0xFF; }

  DisplayState state_;
  Faults faults_;
  std::vector<uint8_t> pending_;
  BootLoader bootLoader_;
};

}  // namespace vfd::sim
