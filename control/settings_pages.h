// SPDX-License-Identifier: GPL-3.0-or-later
// What the configuration page and the "Check Settings" report show, without a window: the
// eight choice lists with their items and selections, the power-up check box and message,
// the tabs the firmware variant offers, and the report's lines. The dispatcher owns one; the
// window draws it on its widgets and the console prints its report.
//
// The lists behave as the page's combo boxes do: a selection from the record picks a
// position (no selection when outside the list) or the last item with the number (the
// selection stays when none has it); removing the selected item selects the one that took
// its place (the last one when it was last); refilling a list selects its first item.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "control/choice_lists.h"
#include "control/settings_report.h"
#include "control/variant_rules.h"
#include "device/device_config.h"

namespace vfd {

// The page's lists, in the order of their controls ComboBox1..8.
enum PageList : int {
  kListBaud = 0,
  kListParity = 1,
  kListDataBits = 2,
  kListCharSet = 3,
  kListCodePage = 4,
  kListCommandType = 5,
  kListDefaultCharSet = 6,
  kListDefaultCodePage = 7,
};
inline constexpr int kPageLists = 8;

// The record's firmware text, up to its terminator.
std::string FirmwareTextOf(const DeviceConfig& config);

class SettingsPages {
 public:
  // The record and the lists must outlive the pages.
  SettingsPages(DeviceConfig& config, const ChoiceLists& lists);

  // Start-up: every list from the choice tables, each with its first item selected.
  void FillLists();
  // The command-type list of the display's variant (every settings read refills it).
  void RefillCommandTypes(const std::array<std::string, 8>& entries);

  // The user chose position in list (-1: none): the record follows at once.
  void Choose(PageList list, int position);
  // The check box "Display Info And Message": the record follows at once.
  void SetDisplayInfo(bool on);

  // The refresh of the pages after the record changed: the variant rules of the record's
  // firmware text (never undone), the selections, the message code page, the check box and
  // the message. Returns what the rules decided, for the window's tabs.
  VariantEffects Refresh();
  // The selections, the code page, the check box and the message from the record.
  void SelectFromConfig();
  // Every page value into the record (the export does this before saving). A list without
  // a selection, or an item without a number, leaves its field as it was.
  void TakeIntoConfig();

  const std::vector<std::string>& Items(PageList list) const { return items_[list]; }
  int Current(PageList list) const { return current_[list]; }
  std::string CurrentText(PageList list) const;
  // The default lists take a choice only while the user-defined entry is chosen above them.
  bool DefaultListEnabled(PageList list) const;
  bool CodePageRowsShown() const { return codePageRowsShown_; }
  bool DisplayInfo() const { return displayInfo_; }
  // The message as the page shows it (from the record, in its code page).
  const std::string& MessageText() const { return messageText_; }
  // The platform code page of the power-up message; 0 = the default conversion.
  int MessageCodePage() const { return messageCodePage_; }

  // The report's view of the page; versionText and currentPort are the caller's.
  ReportInputs ReportTexts(const std::string& messageText) const;

 private:
  void Fill(PageList list, const std::string* items, int count);
  void SelectPosition(PageList list, int position);
  void SelectNumber(PageList list, uint8_t value);
  void RemoveItemsContaining(PageList list, const std::string& word);
  void UpdateMessageCodePage();

  DeviceConfig& config_;
  const ChoiceLists& lists_;
  std::array<std::vector<std::string>, kPageLists> items_;
  std::array<int, kPageLists> current_{};
  bool codePageRowsShown_ = true;
  bool displayInfo_ = false;
  int messageCodePage_ = 0;
  std::string messageText_;
};

}  // namespace vfd
