#include "ui/config_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "platform/debug_trace.h"
#include "ui/model/message_text.h"

namespace vfd {

namespace {

// Tags of the lists: the index into combos_, and what the shared change handler does.
enum ComboTag : int {
  kTagBaud = 0,
  kTagParity = 1,
  kTagDataBits = 2,
  kTagCharSet = 3,
  kTagCodePage = 4,
  kTagCommandType = 5,
  kTagDefaultCharSet = 6,
  kTagDefaultCodePage = 7,
};

constexpr int kLabelLeft = 10, kComboLeft = 200, kComboWidth = 260, kRowHeight = 24;
constexpr int kIndentedLabelLeft = 90;  // "(0x80~0xFF):" stands beneath "Default"

// The default lists leave out the user-defined entry, which is the last of its list.
constexpr int kDefaultCharacterSetItems = kCharacterSetEntries - 1;

void AddItems(QComboBox* combo, const std::string* items, int count) {
  for (int i = 0; i < count; ++i) combo->addItem(QString::fromStdString(items[i]));
  combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

// Position = code - base, no selection when that is outside the list.
void SelectPosition(QComboBox* combo, int position) {
  combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
}

// Selects every item whose number is value in turn, so the last such item stays selected;
// without such an item the selection stays as it was.
void SelectNumber(QComboBox* combo, uint8_t value) {
  for (int i = 0; i < combo->count(); ++i) {
    if (ItemNumber(combo->itemText(i).toStdString()) == value) combo->setCurrentIndex(i);
  }
}

// The record pads the message with spaces to its full length; the field shows it without that
// padding, so that typing at its end adds characters. Taking the field into the record pads
// it again, so what is sent and exported does not change.
QString WithoutPadding(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  return text.left(end);
}

}  // namespace

ConfigPage::ConfigPage(QWidget* parent, DeviceConfig& config, const ChoiceLists& lists,
                       int& messageCodePage)
    : QWidget(parent), config_(config), lists_(lists), messageCodePage_(messageCodePage) {
  setObjectName(QStringLiteral("ConfigPage"));
  AddRow(kTagBaud, QStringLiteral("Label12"), QStringLiteral("Baud Rate:"), kLabelLeft, 15);
  AddRow(kTagParity, QStringLiteral("Label13"), QStringLiteral("Parity:"), kLabelLeft, 47);
  AddRow(kTagDataBits, QStringLiteral("Label14"), QStringLiteral("Data Bits:"), kLabelLeft, 79);
  AddRow(kTagCharSet, QStringLiteral("Label15"), QStringLiteral("Character (0x20~0x7F):"),
         kLabelLeft, 123);
  AddRow(kTagCodePage, QStringLiteral("Label16"), QStringLiteral("Code (0x80~0xFF):"), kLabelLeft,
         155);
  AddRow(kTagDefaultCharSet, QStringLiteral("Label17"), QStringLiteral("Default (0x20~0x7F):"),
         kLabelLeft, 187);
  AddRow(kTagDefaultCodePage, QStringLiteral("Label18"), QStringLiteral("(0x80~0xFF):"),
         kIndentedLabelLeft, 219);
  AddRow(kTagCommandType, QStringLiteral("Label3"), QStringLiteral("Command Type:"), kLabelLeft,
         263);
  combos_[kTagDefaultCharSet]->setEnabled(false);
  combos_[kTagDefaultCodePage]->setEnabled(false);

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
  const std::string baud[] = {kBaudTexts[0], kBaudTexts[1], kBaudTexts[2], kBaudTexts[3]};
  const std::string parity[] = {kParityTexts[0], kParityTexts[1], kParityTexts[2]};
  const std::string dataBits[] = {kDataBitsTexts[0], kDataBitsTexts[1]};
  AddItems(combos_[kTagBaud], baud, 4);
  AddItems(combos_[kTagParity], parity, 3);
  AddItems(combos_[kTagDataBits], dataBits, 2);
  AddItems(combos_[kTagCharSet], lists_.characterSets.data(), kCharacterSetEntries);
  AddItems(combos_[kTagCodePage], lists_.codePages.data(), lists_.charCodeCount);
  for (int i = 0; i < lists_.charCodeCount; ++i) {
    DebugTrace("CharCodeList=%s", lists_.codePages[i].c_str());
  }
  DebugTrace("CharSetList_Len::%d CharCodeList_Len::%d", kCharacterSetEntries,
             lists_.charCodeCount);
  AddItems(combos_[kTagCommandType], lists_.commandTypes.data(), kCommandTypeEntries);
  AddItems(combos_[kTagDefaultCharSet], lists_.characterSets.data(), kDefaultCharacterSetItems);
  AddItems(combos_[kTagDefaultCodePage], lists_.codePages.data(),
           std::max(lists_.charCodeCount - 1, 0));
}

void ConfigPage::RefillCommandTypes(const std::array<std::string, 8>& entries) {
  QComboBox* combo = combos_[kTagCommandType];
  combo->clear();
  AddItems(combo, entries.data(), static_cast<int>(entries.size()));
}

void ConfigPage::ComboBox1Change(QComboBox* sender) {
  const int tag = sender->property("tag").toInt();
  const int position = sender->currentIndex();
  const auto number = ItemNumber(sender->currentText().toStdString());
  switch (tag) {
    case kTagBaud:
      if (position >= 0) config_.baudCode = static_cast<char>('0' + position);
      break;
    case kTagParity:
      if (position >= 0) config_.parityCode = static_cast<char>('0' + position);
      break;
    case kTagCommandType:
      if (position >= 0) config_.commandType = static_cast<char>('0' + position);
      break;
    case kTagDataBits:
      if (position >= 0) config_.dataBitsCode = static_cast<char>('7' + position);
      break;
    case kTagCharSet:
      if (number) config_.charSet = *number;
      break;
    case kTagDefaultCharSet:
      if (number) config_.DL1 = *number;
      break;
    case kTagDefaultCodePage:
      if (number) config_.DL2 = *number;
      break;
    case kTagCodePage:
      if (number) config_.codePage = *number;
      UpdateMessageCodePage();
      break;
    default:
      break;
  }
  EnableDefaultLists();
}

void ConfigPage::CheckBox1Click() { config_._DisInfo = CheckBox1->isChecked() ? 1 : 0; }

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

void ConfigPage::EnableDefaultLists() {
  combos_[kTagDefaultCharSet]->setEnabled(config_.charSet == kUserDefinedNumber);
  combos_[kTagDefaultCodePage]->setEnabled(config_.codePage == kUserDefinedNumber);
}

void ConfigPage::UpdateMessageCodePage() {
  messageCodePage_ = PlatformCodePage(lists_, config_.codePage);
  DebugTrace("Code page=%d", messageCodePage_);
}

QComboBox* ConfigPage::ListOf(RuleList list) const {
  switch (list) {
    case RuleList::kCharacterSet:
      return combos_[kTagCharSet];
    case RuleList::kCodePage:
      return combos_[kTagCodePage];
    case RuleList::kDefaultCharacterSet:
      return combos_[kTagDefaultCharSet];
    case RuleList::kDefaultCodePage:
      return combos_[kTagDefaultCodePage];
  }
  return combos_[kTagCharSet];
}

void ConfigPage::RemoveItemsContaining(RuleList list, const std::string& word) {
  QComboBox* combo = ListOf(list);
  std::vector<std::string> items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
  for (const size_t position : ItemsToRemove(items, word))
    combo->removeItem(static_cast<int>(position));
}

void ConfigPage::HideCodePageRows() {
  for (int tag : {kTagCodePage, kTagDefaultCodePage}) {
    combos_[tag]->hide();
    labels_[tag]->hide();
  }
}

void ConfigPage::SelectFromConfig() {
  SelectPosition(combos_[kTagBaud], config_.baudCode - '0');
  SelectPosition(combos_[kTagParity], config_.parityCode - '0');
  SelectPosition(combos_[kTagDataBits], config_.dataBitsCode - '7');
  SelectNumber(combos_[kTagCharSet], config_.charSet);
  SelectNumber(combos_[kTagCodePage], config_.codePage);
  EnableDefaultLists();
  // The stored default numbers are used as positions.
  SelectPosition(combos_[kTagDefaultCharSet], config_.DL1);
  SelectPosition(combos_[kTagDefaultCodePage], config_.DL2);
  SelectPosition(combos_[kTagCommandType], config_.commandType - '0');
  UpdateMessageCodePage();
  CheckBox1->setChecked(config_._DisInfo != 0);
  recordMessage_ = QString::fromStdString(MessageToText(config_, messageCodePage_));
  Edit1->setText(WithoutPadding(recordMessage_));
}

void ConfigPage::TakeIntoConfig() {
  config_._DisInfo = CheckBox1->isChecked() ? 1 : 0;
  for (int tag : {kTagBaud, kTagParity, kTagDataBits, kTagCharSet, kTagCodePage, kTagCommandType}) {
    ComboBox1Change(combos_[tag]);
  }
}

QString ConfigPage::MessageText() const { return Edit1->text(); }

ReportInputs ConfigPage::ReportTexts() const {
  ReportInputs in;
  in.baud = combos_[kTagBaud]->currentText().toStdString();
  in.parity = combos_[kTagParity]->currentText().toStdString();
  in.dataBits = combos_[kTagDataBits]->currentText().toStdString();
  in.characterSet = combos_[kTagCharSet]->currentText().toStdString();
  in.codePage = combos_[kTagCodePage]->currentText().toStdString();
  in.defaultCharacterSet = combos_[kTagDefaultCharSet]->currentText().toStdString();
  in.defaultCodePage = combos_[kTagDefaultCodePage]->currentText().toStdString();
  in.commandType = combos_[kTagCommandType]->currentText().toStdString();
  in.displayInfo = config_._DisInfo != 0;
  in.messageComplete = config_.messageComplete != 0;
  // Unedited, the report shows the record's message as it stands, padding and all.
  in.messageText = (Edit1->isModified() ? Edit1->text() : recordMessage_).toStdString();
  return in;
}

}  // namespace vfd
