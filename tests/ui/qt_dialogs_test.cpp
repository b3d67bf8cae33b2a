// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's message boxes: the icon follows the box's kind, and a short box is wide
// enough for its title.
#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace vfd {
namespace {

// Each row pairs a title and a box type with the icon BoxIcon must give. The three error titles
// differ in case and wording yet all get the critical icon, and a "Warning" title keeps the
// warning icon even on an OK/Cancel box, where "Confirm" on the same buttons gets a question.
TEST(QtDialogsTest, EachKindOfBoxCarriesItsIcon) {
  struct Case {
    const char* title;
    unsigned type;
    QMessageBox::Icon icon;
  };
  const Case cases[] = {
      {"Error", kBoxOk, QMessageBox::Critical},
      {"ERROR", kBoxOk, QMessageBox::Critical},
      {"Fail!", kBoxOk, QMessageBox::Critical},
      {"Warning", kBoxOk, QMessageBox::Warning},
      {"Warning", kBoxOkCancel, QMessageBox::Warning},
      {"Confirm", kBoxOkCancel, QMessageBox::Question},
      {"Confirm", kBoxYesNoCancel, QMessageBox::Question},
      {"Close Serial Port", kBoxYesNo, QMessageBox::Question},
      {"Result", kBoxOk, QMessageBox::Information},
      {"PASS!", kBoxOk, QMessageBox::Information},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BoxIcon(QString::fromLatin1(c.title), c.type), c.icon) << c.title << " " << c.type;
}

TEST(QtDialogsTest, AShortBoxIsWideEnoughForItsTitle) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Result"), QStringLiteral("Success"),
                  QMessageBox::Ok);
  WidenForTitle(box);
  // The width is read after show, so the check covers the size the box opens with: room for the
  // title in the title bar's font plus the title bar's buttons.
  box.show();
  const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                             .horizontalAdvance(QStringLiteral("Result"));
  EXPECT_GE(box.width(), titleWidth + kTitleBarButtonsPx);
  box.hide();
}

}  // namespace
}  // namespace vfd
