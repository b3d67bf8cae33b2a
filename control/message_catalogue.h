// SPDX-License-Identifier: GPL-3.0-or-later
// The message catalogue: 25 numbered entries {button set, title, text}; an entry's number is
// the result code that the device and file operations return. Plus the five update-status
// texts shown beside the firmware progress bar.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "device/result_code.h"
#include "control/message_buttons.h"

namespace vfd {

struct InitLists;

// The fixed part of an entry and its two texts: the one built in, and the one used when
// res/Config.ini exists but lacks the key.
struct CatalogueDefinition {
  const char* key;          // ERR_MSG key, also the name of the result code
  uint32_t type;            // MessageType
  const char* title;
  const char* builtInText;
  const char* missingKeyText;  // nullptr: the built-in text
};
extern const std::array<CatalogueDefinition, kResultCodeCount> kCatalogueDefinitions;

// A code whose box reports a failure: an OK-only entry other than SUCCESS (the questions
// ask, they report nothing). A code outside 0..24 stands for UNKNOW_ERROR: a failure.
bool ReportsFailure(int code);

// The text used when res/Config.ini exists but lacks the entry's key.
const char* MissingKeyText(const CatalogueDefinition& d);

struct CatalogueEntry {
  uint32_t type;
  std::string title;
  std::string text;
};

inline constexpr size_t kCatalogueTextMaxBytes = 511;   // a text and its terminator: 512
inline constexpr size_t kUpdateStatusMaxBytes = 31;     // a slot and its terminator: 32
inline constexpr int kUpdateStatusSlots = 5;

// Update-status slots as built in (slot 1 first). Slot 2 is shown while the flash is
// programmed, slot 3 while it is verified; slots 4 and 5 are not shown.
extern const std::array<const char*, kUpdateStatusSlots> kUpdateStatusBuiltIn;

class MessageCatalogue {
 public:
  MessageCatalogue();  // the built-in texts

  // Takes the message and update-status texts that res/Config.ini gave.
  void Apply(const InitLists& lists);

  // The entry of a result code; a code outside 0..24 gives the UNKNOW_ERROR entry.
  const CatalogueEntry& Entry(int code) const;
  // Slot 1..5; any other number gives an empty text.
  const std::string& UpdateStatus(int slot) const;

 private:
  std::array<CatalogueEntry, kResultCodeCount> entries_;
  std::array<std::string, kUpdateStatusSlots> updateStatus_;
};

}  // namespace vfd
