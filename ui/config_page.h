// The "Configuration" tab: the eight choice lists, the power-up check box and the message
// field, each bound to a field of DeviceConfig. A user's choice changes the record at once;
// SelectFromConfig brings the controls back in line with the record.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "control/settings_pages.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vfd {

inline constexpr int kMessageFieldMaxChars = 21;  // what the field accepts
inline constexpr int kMessageKeptChars = 20;      // what the key-up handler keeps

// The page draws the dispatcher's SettingsPages: the lists, selections and rules live there.
class ConfigPage final : public QWidget {
 public:
  ConfigPage(QWidget* parent, SettingsPages& pages);

  // Start-up: fills every list from the choice tables, each with its first item selected.
  void FillLists();
  // The command-type list of the display's variant (every settings read refills it).
  void RefillCommandTypes(const std::array<std::string, 8>& entries);

  // Change handler shared by ComboBox1..8; dispatches on the sender's tag.
  void ComboBox1Change(QComboBox* sender);
  void CheckBox1Click();
  void Edit1KeyUp();

  // The page refresh after the record changed: the variant rules (returned for the tabs),
  // the selections, the check box and the message.
  VariantEffects Refresh();
  // Takes every page value into the record (the export does this before saving). A list
  // without a selection, or an item without a number, leaves its field as it was.
  void TakeIntoConfig();

  // The field as it shows (without the record's padding): what Set to Device sends, padded.
  QString MessageText() const;
  // The message the settings report shows: the record's, padding and all, until the user
  // edits the field.
  QString ReportMessageText() const;

  QComboBox* Combo(int tag) const { return combos_[tag]; }
  // The combo boxes take the model's items and selections.
  void ShowLists();

 private:
  QComboBox* AddRow(int tag, const QString& labelName, const QString& label, int x, int y);

  SettingsPages& pages_;
  std::array<QComboBox*, kPageLists> combos_{};  // ComboBox1..8, index = tag
  std::array<QLabel*, kPageLists> labels_{};
  QCheckBox* CheckBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QString recordMessage_;  // the record's message as the last Refresh read it

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vfd
