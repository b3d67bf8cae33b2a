#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStringList>

namespace vfd {

QString ToolkitFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
    const QString shown = QStringLiteral("(%1)").arg(patterns);
    // A description that already shows its patterns ("luf files (*.luf)") keeps them once.
    entries << (parts[i].endsWith(shown) ? parts[i] : QStringLiteral("%1 %2").arg(parts[i], shown));
  }
  return entries.join(QStringLiteral(";;"));
}

namespace {

QMessageBox::StandardButtons ButtonsOf(unsigned type) {
  switch (type) {
    case kBoxOkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case kBoxYesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case kBoxYesNo:
      return QMessageBox::Yes | QMessageBox::No;
    default:
      return QMessageBox::Ok;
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

QMessageBox::Icon BoxIcon(const QString& title, unsigned type) {
  if (type == kBoxYesNo || type == kBoxYesNoCancel) return QMessageBox::Question;
  for (const char* failure : kFailureTitles)
    if (title.compare(QLatin1String(failure), Qt::CaseInsensitive) == 0) return QMessageBox::Critical;
  if (title.compare(QLatin1String(kWarningTitle), Qt::CaseInsensitive) == 0)
    return QMessageBox::Warning;
  return type == kBoxOkCancel ? QMessageBox::Question : QMessageBox::Information;
}

void WidenForTitle(QMessageBox& box) {
  // A box sizes itself to its text; a short text ("Success") under a window manager's title
  // bar left too little room for the title beside the frame's buttons.
  const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                             .horizontalAdvance(box.windowTitle());
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  grid->addItem(new QSpacerItem(titleWidth + kTitleBarButtonsPx, 0, QSizePolicy::Minimum,
                                QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

int QtDialogs::MessageBox(const QString& text, const QString& title, unsigned type) {
  QMessageBox box(BoxIcon(title, type), title, text, ButtonsOf(type), parent_);
  WidenForTitle(box);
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
