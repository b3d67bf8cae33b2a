#include "ui/qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace vfd {

QString ToolkitFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    entries << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' '));
  }
  return entries.join(QStringLiteral(";;"));
}

namespace {

struct BoxShape {
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
};

BoxShape ShapeOf(unsigned type) {
  switch (type) {
    case kBoxOkCancel:
      return {QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel};
    case kBoxYesNoCancel:
      return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
    case kBoxYesNo:
      return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No};
    default:
      return {QMessageBox::Information, QMessageBox::Ok};
  }
}

int AnswerOf(int button) {
  switch (button) {
    case QMessageBox::Cancel:
      return kAnswerCancel;
    case QMessageBox::Yes:
      return kAnswerYes;
    case QMessageBox::No:
      return kAnswerNo;
    default:
      return kAnswerOk;
  }
}

}  // namespace

int QtDialogs::MessageBox(const QString& text, const QString& title, unsigned type) {
  const BoxShape shape = ShapeOf(type);
  QMessageBox box(shape.icon, title, text, shape.buttons, parent_);
  // Closing the box with Escape or its frame counts as Cancel (No for a Yes/No question).
  box.setEscapeButton(type == kBoxYesNo ? QMessageBox::No
                      : type == kBoxOk  ? QMessageBox::Ok
                                        : QMessageBox::Cancel);
  return AnswerOf(box.exec());
}

std::optional<QString> QtDialogs::OpenFile(const QString& filter, const QString& initialDir) {
  const QString path =
      QFileDialog::getOpenFileName(parent_, QString(), initialDir, ToolkitFilter(filter));
  if (path.isEmpty()) return std::nullopt;
  return path;
}

std::optional<QString> QtDialogs::SaveFile(const QString& filter, const QString& defaultExt,
                                           const QString& initialDir) {
  QFileDialog dialog(parent_, QString(), initialDir, ToolkitFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultExt);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace vfd
