// The "Configuration" tab: the eight choice lists, the power-up check box and the message
// field, each bound to a field of DeviceConfig. A user's choice changes the record at once;
// SelectFromConfig brings the controls back in line with the record.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "device/device_config.h"
#include "ui/model/choice_lists.h"
#include "ui/model/settings_report.h"
#include "ui/model/variant_rules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vfd {

inline constexpr int kMessageFieldMaxChars = 21;  // what the field accepts
inline constexpr int kMessageKeptChars = 20;      // what the key-up handler keeps

class ConfigPage final : public QWidget {
 public:
  // messageCodePage is the window's field, kept current here.
  ConfigPage(QWidget* parent, DeviceConfig& config, const ChoiceLists& lists, int& messageCodePage);

  // Start-up: fills every list from the choice tables, each with its first item selected.
  void FillLists();
  // The command-type list of the display's variant (every settings read refills it).
  void RefillCommandTypes(const std::array<std::string, 8>& entries);

  // Change handler shared by ComboBox1..8; dispatches on the sender's tag.
  void ComboBox1Change(QComboBox* sender);
  void CheckBox1Click();
  void Edit1KeyUp();

  // The variant rules' effects on the lists (never undone).
  void RemoveItemsContaining(RuleList list, const std::string& word);
  void HideCodePageRows();

  // Steps 3 to 6 of the page refresh: selections, code page, check box, message.
  void SelectFromConfig();
  // Takes every page value into the record (the export does this before saving). A list
  // without a selection, or an item without a number, leaves its field as it was.
  void TakeIntoConfig();

  QString MessageText() const;
  // The report's view of the controls.
  ReportInputs ReportTexts() const;

  QComboBox* Combo(int tag) const { return combos_[tag]; }

 private:
  QComboBox* AddRow(int tag, const QString& labelName, const QString& label, int x, int y);
  void EnableDefaultLists();
  void UpdateMessageCodePage();
  QComboBox* ListOf(RuleList list) const;

  DeviceConfig& config_;
  const ChoiceLists& lists_;
  int& messageCodePage_;
  std::array<QComboBox*, 8> combos_{};  // ComboBox1..8, index = tag
  std::array<QLabel*, 8> labels_{};
  QCheckBox* CheckBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QString recordMessage_;  // the record's message as SelectFromConfig last read it

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vfd
