// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated display's whole state, as the display itself keeps it, and its JSON file.
// The display names its own bytes: it shares no header with the program that configures it,
// so that the simulator is an independent check of the program's frames.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/boot_loader.h"

#include "sim/display_screen.h"
#include "sim/logo_memory.h"
#include "sim/font_memory.h"

namespace vfd::sim {

inline constexpr size_t kMessageBytes = 20;
// The identity answer is "PN:" followed by the firmware text, 20 bytes at most in all.
inline constexpr char kIdentityPrefix[] = "PN:";
inline constexpr size_t kIdentityAnswerMaxBytes = 20;
inline constexpr size_t kFirmwareTextMaxBytes = kIdentityAnswerMaxBytes - (sizeof(kIdentityPrefix) - 1);
inline constexpr size_t kBootIdentityMaxBytes = 20;

// Line-setting codes as the display reports them (the plain numbering).
inline constexpr char kBaud4800 = '0';
inline constexpr char kBaud9600 = '1';
inline constexpr char kBaud19200 = '2';
inline constexpr char kBaud38400 = '3';
inline constexpr char kParityNone = '0';
inline constexpr char kParityEven = '1';
inline constexpr char kParityOdd = '2';
inline constexpr char kDataBits7 = '7';
inline constexpr char kDataBits8 = '8';

// The variant whose line codes and command-type numbering differ on the wire.
inline constexpr uint8_t kVariantTranslated = 1;

bool IsBaudCode(char c);
bool IsParityCode(char c);
bool IsDataBitsCode(char c);
// Bits per second of a valid baud code.
uint32_t BaudRateOfCode(char baudCode);

// What "set default" restores.
struct DisplaySettings {
  char baudCode = kBaud9600;
  char parityCode = kParityNone;
  char dataBitsCode = kDataBits8;
  uint8_t disInfo = 0;  // show information and message at power-up
  std::array<uint8_t, kMessageBytes> message = FilledMessage(' ');
  uint8_t charSet = 0;
  uint8_t codePage = 0;
  uint8_t dl1 = 0;  // default character set beneath the user-defined set
  uint8_t dl2 = 0;  // default code page beneath the user-defined characters
  // Command type in the display's own numbering (0=POS, 1=ESC/POS, 2=ADM787, 3=DSP800,
  // 4=AEDEX, 5=UTC/P, 6=UTC/S, 7=CD5220), whatever numbering its variant speaks on the wire.
  char commandType = '0';

  static std::array<uint8_t, kMessageBytes> FilledMessage(uint8_t fill);
  bool operator==(const DisplaySettings&) const = default;
};

struct DisplayState {
  uint8_t variant = 0;                      // 1, or another value
  // Identity answer: "PN:" + this; by default it says that this is the simulated display.
  std::string firmwareText = "VFDSIM V1.00";
  std::string bootIdentityText = "ISP V1.00";  // boot loader's answer to sync value 1
  DisplaySettings settings;
  DisplaySettings factory;  // what "set default" restores
  bool bootMode = false;    // in the boot loader, listening at 115200 8N1
  LogoMemory logo;          // what the logo page frames brought
  // Activity, for tests to observe; not kept in the state file.
  uint32_t demoRuns = 0;
  uint32_t clears = 0;
  // 64 KiB; kept in its own file beside the state file (boot_loader.h), not in the JSON.
  std::vector<uint8_t> flash = FactoryFlash();
  FontMemory font;       // the user-defined characters
  DisplayScreen screen;  // what the screen holds since power-up

  bool operator==(const DisplayState&) const = default;
};

// Checks the ranges a state must keep (codes, text lengths); empty when sound, else what is
// wrong, in words for a person.
std::string ValidateState(const DisplayState& state);

// Reads a state file over `state`: keys that are absent keep their value, unknown keys are
// ignored. Only a regular file is read (a named pipe is refused at once). On any fault
// (unreadable, not JSON, a wrong type or range) `state` is left as it was and `error` says
// which file and what was wrong.
bool LoadStateFile(const std::string& path, DisplayState& state, std::string& error);

// Writes the state through WriteFileAtomically (platform/atomic_file.h): a new file of its
// own beside `path`, renamed into place, so that an existing file is never left half written
// and nothing planted beside it is followed.
bool SaveStateFile(const std::string& path, const DisplayState& state, std::string& error);

}  // namespace vfd::sim
