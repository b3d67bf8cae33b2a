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

// The words to remove from one list, in rule order.
std::vector<std::string> WordsFor(const VariantEffects& effects, RuleList list);

// True when item contains word, compared without regard to ASCII letter case.
bool ItemContainsWord(std::string_view item, std::string_view word);

// Removes every item that contains word (ItemContainsWord); returns how many went.
size_t RemoveItemsContaining(std::vector<std::string>& items, std::string_view word);

}  // namespace vfd
