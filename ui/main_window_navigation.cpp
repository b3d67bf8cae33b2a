// Menu, pages, tabs, the skinned buttons' mouse and key handling, and keys.
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <algorithm>

#include "device/result_code.h"
#include "ui/dialogs.h"
#include "ui/font_grid.h"
#include "ui/main_window.h"
#include "control/variant_rules.h"
#include "ui/focus_mark.h"
#include "ui/mnemonics.h"
#include "ui/progress_window.h"

namespace vfd {

namespace {

constexpr QChar kEncryptionToggleChar(28);  // Ctrl and backslash

// The firmware variants whose Firmware Update tab belongs to the external LCM writer.
bool HandsOverToLcmWriter(const char* firmwareText) {
  const std::string_view text(firmwareText);
  return text.find("7QXRT10") != std::string_view::npos ||
         text.find("7QXKRT") != std::string_view::npos;
}

// The keys that press a focused button or menu entry.
bool IsActivationKey(const QEvent* event) {
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

void TForm1::PageControl(QObject* sender) {
  for (int i = 0; i < kMenuEntries; ++i) {
    if (!menu_[i].Owns(sender)) continue;
    if (menu_[i].picture != highlighted_) {
      if (highlighted_ != nullptr) highlighted_->setPixmap(skins_.menu);
      menu_[i].picture->setPixmap(skins_.menuSelected);
      highlighted_ = menu_[i].picture;
    }
    MenuControl(i);
    return;
  }
}

void TForm1::MenuControl(int index) {
  QGroupBox* shownBefore = nullptr;
  for (QGroupBox* page : {ScanGroup, Group_Index, CheckGroup, ChangeGroup}) {
    if (!page->isHidden()) shownBefore = page;
    page->hide();
  }
  fontGrid_->HideSelection();
  switch (index) {
    case kMenuScan:
      ScanGroup->show();
      dispatcher_.LeaveAutomationMode();
      break;
    case kMenuHowTo:
    case kMenuHelp:
      MenuControl(kMenuIndexPage);
      break;
    case kMenuCheck:
      CheckGroup->show();
      break;
    case kMenuChange:
      SelectTab(TabSheet1);
      ChangeGroup->show();
      break;
    case kMenuExit:
      if (dispatcher_.Busy() && ErrControl(CONFIRM_EXIT) != kAnswerOk) {
        if (shownBefore != nullptr) shownBefore->show();  // Cancel: the page as it was
        break;
      }
      exitConfirmed_ = true;
      close();
      QApplication::quit();
      break;
    case kMenuIndexPage:
      Group_Index->show();
      if (marqueeEnabled_) Timer1.start();
      break;
    default:
      break;
  }
  fontGrid_->HideEditor();
}

void TForm1::TabControl(int tabIndex) {
  if (PageControl1->widget(tabIndex) != TabSheet2) {
    fontGrid_->HideEditor();
    fontGrid_->HideSelection();
  }
  if (programTabChange_) return;
  if (PageControl1->widget(tabIndex) != TabSheet3 ||
      !HandsOverToLcmWriter(dispatcher_.Config().firmwareText)) {
    return;
  }
  HandOverToLcmWriter();
  SelectTab(TabSheet1);
}

void TForm1::SelectTab(QWidget* tab) {
  programTabChange_ = true;
  PageControl1->setCurrentWidget(tab);
  programTabChange_ = false;
}

// Hiding the current tab makes another one current; that is no choice of the user's either.
// A hidden tab is disabled as well: the tab bar's arrow keys and Ctrl+Tab skip disabled tabs
// but not merely hidden ones.
void TForm1::SetTabShown(QWidget* tab, bool shown) {
  programTabChange_ = true;
  const int index = PageControl1->indexOf(tab);
  PageControl1->setTabVisible(index, shown);
  PageControl1->setTabEnabled(index, shown);
  programTabChange_ = false;
}

// The menu's letters hold on every page; a page's buttons and the settings tabs take letters
// the menu left free.
void TForm1::AssignMnemonics() {
  QString menuLetters;
  for (const SkinPair& entry : menu_) {
    if (!entry.caption->isHidden()) GiveMnemonic(entry.caption, menuLetters);
  }
  QString tabLetters = menuLetters;
  for (int i = 0; i < PageControl1->count(); ++i)
    PageControl1->setTabText(i, WithMnemonic(PageControl1->tabText(i), tabLetters));
  // Each page's letters are its own copy: pages are never shown together.
  const auto giveLetters = [](QWidget* page, QString letters) {
    for (QLabel* caption : page->findChildren<QLabel*>()) {
      if (caption->property(kMarksOwnFocus).toBool()) GiveMnemonic(caption, letters);
    }
  };
  giveLetters(ScanGroup, menuLetters);
  giveLetters(CheckGroup, menuLetters);
  for (QWidget* tab : {TabSheet1, TabSheet2, TabSheet3, TabSheet4}) giveLetters(tab, tabLetters);
}

void TForm1::BtnDown(QObject* sender) {
  if (!dispatcher_.BeginAction()) return;
  int position = -1;
  for (int i = 0; i < kButtonTableEntries; ++i) {
    if (buttons_[i].Owns(sender)) position = i;
  }
  if (position >= 0) {
    buttons_[position].picture->setPixmap(skins_.buttonDown);
    FuncControl(position);
    if (position == kFuncConnect || position == kFuncAutoScan) ShowLinkAttempt(position);
    BtnUp(sender);
  }
  // An update that started keeps busy set until it ends.
  dispatcher_.EndAction();
}

// The reason is the progress window's last status text, which the scan leaves there.
void TForm1::ShowLinkAttempt(int code) {
  if (Linked() || !isVisible()) {
    linkStatus_->clear();
    return;
  }
  const QString tried = buttons_[code].caption->text().remove(u'&');
  const QString port = code == kFuncAutoScan ? QStringLiteral("every port")
                                             : QString::fromStdString(SelectedPort());
  const QString why = progress_ != nullptr ? progress_->StatusLabel().text() : QString();
  linkStatus_->setText(port.isEmpty() ? QStringLiteral("%1: no port chosen").arg(tried)
                                      : QStringLiteral("%1 on %2: %3").arg(tried, port, why));
}

void TForm1::BtnUp(QObject* sender) {
  for (const SkinPair& button : buttons_) {
    if (button.Owns(sender)) button.picture->setPixmap(skins_.button);
  }
}

void TForm1::FormKeyPress(QChar character) {
  if (character != kEncryptionToggleChar) return;
  const SkinPair& encryption = buttons_[kFuncEncryption];
  encryption.SetVisible(encryption.picture->isHidden());
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (dispatcher_.Busy() && !exitConfirmed_ && ErrControl(CONFIRM_EXIT) != kAnswerOk) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (!event->text().isEmpty()) FormKeyPress(event->text().front());
  QWidget::keyPressEvent(event);
}

// A button acts when it is pressed, a menu entry when it is released; both act on Space or
// Enter while they have the focus.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const auto owns = [watched](const auto& pairs) {
    return std::any_of(pairs.begin(), pairs.end(),
                       [watched](const SkinPair& pair) { return pair.Owns(watched); });
  };
  const bool button = owns(buttons_);
  if (!button && !owns(menu_)) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Shortcut:
      // A menu entry's letter opens its page; the label then takes the focus.
      if (!button) PageControl(watched);
      break;
    case QEvent::KeyPress:
      if (!IsActivationKey(event)) break;
      if (button) BtnDown(watched);
      else PageControl(watched);
      return true;
    case QEvent::MouseButtonPress:
      if (!button) break;
      BtnDown(watched);
      return true;
    case QEvent::MouseButtonRelease:
      if (button) BtnUp(watched);
      else PageControl(watched);
      return true;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vfd
