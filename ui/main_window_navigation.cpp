// Menu, pages, tabs, the skinned buttons' mouse handling, keys and moving the window.
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QWindow>

#include "device/result_code.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/model/variant_rules.h"

namespace vfd {

namespace {

constexpr QChar kEncryptionToggleChar(28);  // Ctrl and backslash

// The firmware variants whose Firmware Update tab belongs to the external LCM writer.
bool HandsOverToLcmWriter(const char* firmwareText) {
  const std::string_view text(firmwareText);
  return text.find("7QXRT10") != std::string_view::npos ||
         text.find("7QXKRT") != std::string_view::npos;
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
  for (QGroupBox* page : {ScanGroup, Group_Index, CheckGroup, ChangeGroup}) page->hide();
  switch (index) {
    case kMenuScan:
      ScanGroup->show();
      dispatcher_.automationMode = false;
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
      if (dispatcher_.busy && ErrControl(CONFIRM_EXIT) != kAnswerOk) break;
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
}

void TForm1::TabControl(int tabIndex) {
  if (programTabChange_) return;
  if (PageControl1->widget(tabIndex) != TabSheet3 ||
      !HandsOverToLcmWriter(dispatcher_.deviceConfig.firmwareText)) {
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
void TForm1::SetTabShown(QWidget* tab, bool shown) {
  programTabChange_ = true;
  PageControl1->setTabVisible(PageControl1->indexOf(tab), shown);
  programTabChange_ = false;
}

void TForm1::BtnDown(QObject* sender) {
  if (dispatcher_.busy) return;
  dispatcher_.busy = true;
  int position = -1;
  for (int i = 0; i < kButtonTableEntries; ++i) {
    if (buttons_[i].Owns(sender)) position = i;
  }
  if (position >= 0) {
    buttons_[position].picture->setPixmap(skins_.buttonDown);
    FuncControl(position);
    BtnUp(sender);
  }
  // The update keeps busy set until it ends or is refused.
  if (position != kFuncUpdate) dispatcher_.busy = false;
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

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (!event->text().isEmpty()) FormKeyPress(event->text().front());
  QWidget::keyPressEvent(event);
}

// Dragging the background, the title or the version label moves the window.
void TForm1::mousePressEvent(QMouseEvent* event) {
  QWidget* under = childAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton &&
      (under == nullptr || under == Label1 || under == Label8)) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    if (QWindow* window = windowHandle()) window->startSystemMove();
    QApplication::processEvents();
    return;
  }
  QWidget::mousePressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (const SkinPair& button : buttons_) {
      if (button.Owns(watched)) {
        BtnDown(watched);
        return true;
      }
    }
  } else if (event->type() == QEvent::MouseButtonRelease) {
    for (const SkinPair& button : buttons_) {
      if (button.Owns(watched)) {
        BtnUp(watched);
        return true;
      }
    }
    for (const SkinPair& entry : menu_) {
      if (entry.Owns(watched)) {
        PageControl(watched);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vfd
