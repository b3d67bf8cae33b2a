#include "ui/config_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "platform/debug_trace.h"
#include "control/message_text.h"

namespace vfd {

namespace {

constexpr int kLabelLeft = 10, kComboLeft = 200, kComboWidth = 260, kRowHeight = 24;
constexpr int kIndentedLabelLeft = 90;  // "(0x80~0xFF):" stands beneath "Default"

// The record pads the message with spaces to its full length; the field shows it without that
// padding, so that typing at its end adds characters. Taking the field into the record pads
// it again, so what is sent and exported does not change.
QString WithoutPadding(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  return text.left(end);
}

}  // namespace

ConfigPage::ConfigPage(QWidget* parent, SettingsPages& pages) : QWidget(parent), pages_(pages) {
  setObjectName(QStringLiteral("ConfigPage"));
  AddRow(kListBaud, QStringLiteral("Label12"), QStringLiteral("Baud Rate:"), kLabelLeft, 15);
  AddRow(kListParity, QStringLiteral("Label13"), QStringLiteral("Parity:"), kLabelLeft, 47);
  AddRow(kListDataBits, QStringLiteral("Label14"), QStringLiteral("Data Bits:"), kLabelLeft, 79);
  AddRow(kListCharSet, QStringLiteral("Label15"), QStringLiteral("Character (0x20~0x7F):"),
         kLabelLeft, 123);
  AddRow(kListCodePage, QStringLiteral("Label16"), QStringLiteral("Code (0x80~0xFF):"), kLabelLeft,
         155);
  AddRow(kListDefaultCharSet, QStringLiteral("Label17"), QStringLiteral("Default (0x20~0x7F):"),
         kLabelLeft, 187);
  AddRow(kListDefaultCodePage, QStringLiteral("Label18"), QStringLiteral("(0x80~0xFF):"),
         kIndentedLabelLeft, 219);
  AddRow(kListCommandType, QStringLiteral("Label3"), QStringLiteral("Command Type:"), kLabelLeft,
         263);

  CheckBox1 = new QCheckBox(QStringLiteral("Display Info And Message"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setGeometry(kLabelLeft, 307, 300, kRowHeight);
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

  auto* messageLabel = new QLabel(QStringLiteral("Message :"), this);
  messageLabel->setObjectName(QStringLiteral("Label38"));
  messageLabel->setGeometry(kLabelLeft, 343, 180, kRowHeight);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(kComboLeft, 343, kComboWidth, kRowHeight);
  Edit1->setMaxLength(kMessageFieldMaxChars);
  Edit1->installEventFilter(this);
}

QComboBox* ConfigPage::AddRow(int tag, const QString& labelName, const QString& label, int x,
                              int y) {
  labels_[tag] = new QLabel(label, this);
  labels_[tag]->setObjectName(labelName);
  labels_[tag]->setGeometry(x, y, kComboLeft - x, kRowHeight);
  auto* combo = new QComboBox(this);
  combo->setObjectName(QStringLiteral("ComboBox%1").arg(tag + 1));
  combo->setProperty("tag", tag);
  combo->setGeometry(kComboLeft, y, kComboWidth, kRowHeight);
  // Only the user's choice changes the record; selections made from the record do not.
  connect(combo, &QComboBox::activated, this, [this, combo] { ComboBox1Change(combo); });
  combos_[tag] = combo;
  return combo;
}

void ConfigPage::FillLists() {
  pages_.FillLists();
  ShowLists();
}

void ConfigPage::RefillCommandTypes(const std::array<std::string, 8>& entries) {
  pages_.RefillCommandTypes(entries);
  ShowLists();
}

void ConfigPage::ComboBox1Change(QComboBox* sender) {
  pages_.Choose(static_cast<PageList>(sender->property("tag").toInt()), sender->currentIndex());
  ShowLists();
}

void ConfigPage::ShowLists() {
  for (int tag = 0; tag < kPageLists; ++tag) {
    const auto list = static_cast<PageList>(tag);
    QComboBox* combo = combos_[tag];
    const std::vector<std::string>& items = pages_.Items(list);
    bool same = combo->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < combo->count(); ++i)
      same = combo->itemText(i).toStdString() == items[i];
    if (!same) {
      combo->clear();
      for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
    }
    combo->setCurrentIndex(pages_.Current(list));
    combo->setEnabled(pages_.DefaultListEnabled(list));
    combo->setVisible(pages_.CodePageRowsShown() ||
                      (list != kListCodePage && list != kListDefaultCodePage));
    labels_[tag]->setVisible(combo->isVisibleTo(this));
  }
}

void ConfigPage::CheckBox1Click() { pages_.SetDisplayInfo(CheckBox1->isChecked()); }

// Only a text that grew too long is touched: otherwise the field keeps what the keys made of
// it, a selection (Ctrl+A, Shift+Home) included.
void ConfigPage::Edit1KeyUp() {
  if (Edit1->text().size() <= kMessageKeptChars) return;
  const int caret = std::min(Edit1->cursorPosition(), kMessageKeptChars);
  Edit1->setText(Edit1->text().left(kMessageKeptChars));
  Edit1->setModified(true);  // still the user's text
  Edit1->setCursorPosition(caret);
}

bool ConfigPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit1 && event->type() == QEvent::KeyRelease) Edit1KeyUp();
  return QWidget::eventFilter(watched, event);
}

VariantEffects ConfigPage::Refresh() {
  const VariantEffects effects = pages_.Refresh();
  ShowLists();
  CheckBox1->setChecked(pages_.DisplayInfo());
  recordMessage_ = QString::fromStdString(pages_.MessageText());
  Edit1->setText(WithoutPadding(recordMessage_));
  return effects;
}

void ConfigPage::TakeIntoConfig() {
  pages_.TakeIntoConfig();
  ShowLists();
}

QString ConfigPage::MessageText() const { return Edit1->text(); }

// Unedited, the report shows the record's message as it stands, padding and all.
QString ConfigPage::ReportMessageText() const {
  return Edit1->isModified() ? Edit1->text() : recordMessage_;
}

}  // namespace vfd
