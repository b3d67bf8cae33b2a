// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/settings_pages.h"

#include <algorithm>
#include <cstring>

#include "control/message_text.h"
#include "platform/debug_trace.h"

namespace vfd {

namespace {

// The default lists leave out the user-defined entry, which is the last of its list.
constexpr int kDefaultCharacterSetItems = kCharacterSetEntries - 1;

// The return after the switch is reached only for a value outside the enumeration.
PageList ListOf(RuleList list) {
  switch (list) {
    case RuleList::kCharacterSet: return kListCharSet;
    case RuleList::kCodePage: return kListCodePage;
    case RuleList::kDefaultCharacterSet: return kListDefaultCharSet;
    case RuleList::kDefaultCodePage: return kListDefaultCodePage;
  }
  return kListCharSet;
}

}  // namespace

// strnlen stops at the field's end, so a firmware text that fills the whole field without a
// terminator is still read only within the field.
std::string FirmwareTextOf(const DeviceConfig& config) {
  return std::string(config.firmwareText, strnlen(config.firmwareText, sizeof config.firmwareText));
}

// Every list starts with no selection (-1) until FillLists fills it.
SettingsPages::SettingsPages(DeviceConfig& config, const ChoiceLists& lists)
    : config_(config), lists_(lists) {
  current_.fill(-1);
}

// Refilling always selects the first item, and an empty list gets no selection.
void SettingsPages::Fill(PageList list, const std::string* items, int count) {
  items_[list].assign(items, items + count);
  current_[list] = items_[list].empty() ? -1 : 0;
}

// The default code-page list leaves out the last code page; std::max keeps the count at 0 for an
// empty table. For example, charCodeCount 6 gives 5 items, and 0 gives an empty list rather than a
// negative count.
void SettingsPages::FillLists() {
  const std::string baud[] = {kBaudTexts[0], kBaudTexts[1], kBaudTexts[2], kBaudTexts[3]};
  const std::string parity[] = {kParityTexts[0], kParityTexts[1], kParityTexts[2]};
  const std::string dataBits[] = {kDataBitsTexts[0], kDataBitsTexts[1]};
  Fill(kListBaud, baud, 4);
  Fill(kListParity, parity, 3);
  Fill(kListDataBits, dataBits, 2);
  Fill(kListCharSet, lists_.characterSets.data(), kCharacterSetEntries);
  Fill(kListCodePage, lists_.codePages.data(), lists_.charCodeCount);
  for (int i = 0; i < lists_.charCodeCount; ++i) {
    DebugTrace("CharCodeList=%s", lists_.codePages[i].c_str());
  }
  DebugTrace("CharSetList_Len::%d CharCodeList_Len::%d", kCharacterSetEntries,
             lists_.charCodeCount);
  Fill(kListCommandType, lists_.commandTypes.data(), kCommandTypeEntries);
  Fill(kListDefaultCharSet, lists_.characterSets.data(), kDefaultCharacterSetItems);
  Fill(kListDefaultCodePage, lists_.codePages.data(), std::max(lists_.charCodeCount - 1, 0));
}

void SettingsPages::RefillCommandTypes(const std::array<std::string, 8>& entries) {
  Fill(kListCommandType, entries.data(), static_cast<int>(entries.size()));
}

// Gives an empty text for no selection or for a position past the list's end.
std::string SettingsPages::CurrentText(PageList list) const {
  const int at = current_[list];
  return at >= 0 && at < static_cast<int>(items_[list].size()) ? items_[list][at] : std::string();
}

// A position outside -1..size-1 leaves the selection as it was, but the record is still rewritten
// from the current item. Baud, parity and command type store the position as an ASCII digit
// (position 2 gives '2'); data bits start at '7', so position 1 gives '8'. The other lists store
// the number that ItemNumber finds in the item's text.
void SettingsPages::Choose(PageList list, int position) {
  if (position >= -1 && position < static_cast<int>(items_[list].size())) current_[list] = position;
  const auto number = ItemNumber(CurrentText(list));
  const int at = current_[list];
  switch (list) {
    case kListBaud:
      if (at >= 0) config_.baudCode = static_cast<char>('0' + at);
      break;
    case kListParity:
      if (at >= 0) config_.parityCode = static_cast<char>('0' + at);
      break;
    case kListCommandType:
      if (at >= 0) config_.commandType = static_cast<char>('0' + at);
      break;
    case kListDataBits:
      if (at >= 0) config_.dataBitsCode = static_cast<char>('7' + at);
      break;
    case kListCharSet:
      if (number) config_.charSet = *number;
      break;
    case kListDefaultCharSet:
      if (number) config_.DL1 = *number;
      break;
    case kListDefaultCodePage:
      if (number) config_.DL2 = *number;
      break;
    // A new code page also changes how the power-up message is converted.
    case kListCodePage:
      if (number) config_.codePage = *number;
      UpdateMessageCodePage();
      break;
  }
}

void SettingsPages::SetDisplayInfo(bool on) {
  displayInfo_ = on;
  config_._DisInfo = on ? 1 : 0;
}

bool SettingsPages::DefaultListEnabled(PageList list) const {
  if (list == kListDefaultCharSet) return config_.charSet == kUserDefinedNumber;
  if (list == kListDefaultCodePage) return config_.codePage == kUserDefinedNumber;
  return true;
}

// A position outside the list clears the selection: a baudCode of '9' gives 9 on a four-item list,
// so nothing is selected.
void SettingsPages::SelectPosition(PageList list, int position) {
  current_[list] = position >= 0 && position < static_cast<int>(items_[list].size()) ? position : -1;
}

// Every item is scanned and the last match wins; when no item matches, the selection stays as it
// was.
void SettingsPages::SelectNumber(PageList list, uint8_t value) {
  for (size_t i = 0; i < items_[list].size(); ++i) {
    if (ItemNumber(items_[list][i]) == value) current_[list] = static_cast<int>(i);
  }
}

// Each erased position shifts the selection: a removal before it moves it down by one. Removing
// the selected item keeps its index, clamped to the new last item. For example, with A B C D and D
// selected (3), removing D gives min(3, 2) = 2, and emptying the list gives -1.
void SettingsPages::RemoveItemsContaining(PageList list, const std::string& word) {
  std::vector<std::string>& items = items_[list];
  int& current = current_[list];
  for (const size_t position : ItemsToRemove(items, word)) {
    const int removed = static_cast<int>(position);
    items.erase(items.begin() + removed);
    if (removed < current) --current;
    else if (removed == current) current = std::min(current, static_cast<int>(items.size()) - 1);
  }
}

void SettingsPages::UpdateMessageCodePage() {
  messageCodePage_ = PlatformCodePage(lists_, config_.codePage);
  DebugTrace("Code page=%d", messageCodePage_);
}

// Removals run before SelectFromConfig, so the record's selections are made on the shortened
// lists; hiding the code-page rows is never reversed here.
VariantEffects SettingsPages::Refresh() {
  DebugTrace("%s", FirmwareTextOf(config_).c_str());
  VariantEffects effects = FirmwareVariantRules(FirmwareTextOf(config_));
  for (const std::string& line : effects.traceLines) DebugTrace("%s", line.c_str());
  if (effects.hideCodePageRows) codePageRowsShown_ = false;
  for (const ListRemoval& removal : effects.removals)
    RemoveItemsContaining(ListOf(removal.list), removal.word);
  SelectFromConfig();
  return effects;
}

// UpdateMessageCodePage must run before MessageToText, because the message is decoded in that code
// page.
void SettingsPages::SelectFromConfig() {
  SelectPosition(kListBaud, config_.baudCode - '0');
  SelectPosition(kListParity, config_.parityCode - '0');
  SelectPosition(kListDataBits, config_.dataBitsCode - '7');
  SelectNumber(kListCharSet, config_.charSet);
  SelectNumber(kListCodePage, config_.codePage);
  // The stored default numbers are used as positions.
  SelectPosition(kListDefaultCharSet, config_.DL1);
  SelectPosition(kListDefaultCodePage, config_.DL2);
  SelectPosition(kListCommandType, config_.commandType - '0');
  UpdateMessageCodePage();
  displayInfo_ = config_._DisInfo != 0;
  messageText_ = MessageToText(config_, messageCodePage_);
}

// Re-choosing each list's current position writes it back into the record. The default lists are
// not in the loop, so DL1 and DL2 keep their record values, and the code-page choice also
// refreshes the message code page.
void SettingsPages::TakeIntoConfig() {
  config_._DisInfo = displayInfo_ ? 1 : 0;
  for (const PageList list : {kListBaud, kListParity, kListDataBits, kListCharSet, kListCodePage,
                              kListCommandType}) {
    Choose(list, current_[list]);
  }
}

// Default-list texts are reported even when those lists are disabled; the message text comes from
// the caller, not from messageText_.
ReportInputs SettingsPages::ReportTexts(const std::string& messageText) const {
  ReportInputs in;
  in.baud = CurrentText(kListBaud);
  in.parity = CurrentText(kListParity);
  in.dataBits = CurrentText(kListDataBits);
  in.characterSet = CurrentText(kListCharSet);
  in.codePage = CurrentText(kListCodePage);
  in.defaultCharacterSet = CurrentText(kListDefaultCharSet);
  in.defaultCodePage = CurrentText(kListDefaultCodePage);
  in.commandType = CurrentText(kListCommandType);
  in.displayInfo = config_._DisInfo != 0;
  in.messageComplete = config_.messageComplete != 0;
  in.messageText = messageText;
  return in;
}

}  // namespace vfd
