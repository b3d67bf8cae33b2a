// SPDX-License-Identifier: GPL-3.0-or-later
// Firmware-variant rules: the display's firmware text decides which tabs are offered and
// which character sets and code pages may be chosen. A pure function: the window applies
// the effects to its controls (removals and hidden tabs are never undone while it runs).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vfd {

// The four lists the rules act on.
enum class RuleList {
  kCharacterSet,         // ComboBox4
  kCodePage,             // ComboBox5
  kDefaultCharacterSet,  // ComboBox7
  kDefaultCodePage,      // ComboBox8
};

struct ListRemoval {
  RuleList list;
  std::string word;  // remove every item containing it, without regard to case
};

struct VariantEffects {
  bool hideUserFontTab = false;   // "User Defined Font"
  bool showLogoTab = false;       // "LOGO Setting"
  bool hideCodePageRows = false;  // ComboBox5, ComboBox8 and their labels
  std::vector<ListRemoval> removals;  // in rule order
  std::vector<std::string> traceLines;  // in rule order, for DebugTrace
};

VariantEffects FirmwareVariantRules(std::string_view firmwareText);

// True when item contains word, compared without regard to ASCII letter case.
bool ItemContainsWord(std::string_view item, std::string_view word);

// The positions of the items that contain word (ItemContainsWord), last first, so that the
// list can drop them one by one from the back.
std::vector<size_t> ItemsToRemove(const std::vector<std::string>& items, std::string_view word);

}  // namespace vfd
