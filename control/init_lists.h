// SPDX-License-Identifier: GPL-3.0-or-later
// What res/Config.ini gives the window: message texts, update-status texts, the title, the
// "How To Use" description, the scan page's instructions and the captions of the menu and
// the skinned buttons. GetInitLists reads the file once; the window applies the result.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "device/result_code.h"
#include "control/message_catalogue.h"

namespace vfd {

inline constexpr int kDescriptionLines = 10;
inline constexpr int kPageNameCount = 5;
inline constexpr int kButtonNameCount = 17;

// A caption that the file can replace: its key, the text used when the key is missing, the
// control it belongs to (object name in the window) and, for skinned buttons, the
// dispatcher code of the button.
struct CaptionKey {
  const char* key;
  const char* missingKeyText;
  const char* control;
  int code;  // -1 for the menu labels
};
extern const std::array<CaptionKey, kPageNameCount> kPageNameKeys;     // section PAGE_NAME
extern const std::array<CaptionKey, kButtonNameCount> kButtonNameKeys; // section BTN_NAME

struct InitLists {
  std::array<std::string, kResultCodeCount> messages;      // ERR_MSG, by result code
  std::string apTitle;                                     // AP_TITLE/AP_TITLE -> Label1
  std::array<std::string, kDescriptionLines> description;  // DEVICE_DESC1..10 -> Memo1
  bool marqueeEnabled = true;                              // MARQUEE_ENABLE -> Timer1
  std::string scanTitle;                                   // SCAN_PAGE/TITLE -> Memo3
  std::string scanLine1;                                   // SCAN_PAGE/LINE1 -> Label6
  std::array<std::string, kUpdateStatusSlots> updateStatus;  // FW_UPDATE, slot 1 first
  std::array<std::string, kPageNameCount> pageNames;       // in kPageNameKeys order
  std::array<std::string, kButtonNameCount> buttonNames;   // in kButtonNameKeys order
};

// Reads resDir + "/Config.ini". nullopt when there is no such file (or it cannot be read:
// traced): every text and caption then keeps its built-in value. Catalogue texts longer
// than 511 bytes and update-status texts longer than 31 bytes are cut at a UTF-8 character
// boundary. A file without UPDATE_STATUS keys keeps the built-in slot texts, so that the
// slots shown while programming and verifying still say so.
std::optional<InitLists> GetInitLists(const std::string& resDir);

}  // namespace vfd
