#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>
#include <algorithm>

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

// The start of a span of length moved inside [roomStart, roomStart + room); a span longer
// than the room starts at its start.
int Inside(int start, int length, int roomStart, int room) {
  return std::max(roomStart, std::min(start, roomStart + room - length));
}

// Centres the dialog on its parent once the dialog has its size; a window manager may have
// placed it elsewhere, or left it where the toolkit guessed before the size was known.
class CentreOnParent final : public QObject {
 public:
  CentreOnParent(QDialog& dialog, QWidget& parent) : QObject(&dialog), parent_(parent) {
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = static_cast<QDialog*>(watched);
      QRect placed(QPoint(), dialog->frameGeometry().size());
      placed.moveCenter(parent_.frameGeometry().center());
      if (const QScreen* screen = parent_.screen()) {
        const QRect room = screen->availableGeometry();
        placed.moveLeft(Inside(placed.left(), placed.width(), room.left(), room.width()));
        placed.moveTop(Inside(placed.top(), placed.height(), room.top(), room.height()));
      }
      dialog->move(placed.topLeft());
    }
    return false;
  }

 private:
  QWidget& parent_;
};

}  // namespace

void DressAsBox(QDialog& dialog, QWidget* parent) {
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  if (parent != nullptr) new CentreOnParent(dialog, *parent);
}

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
  DressAsBox(box, parent_);
  // A box of a fixed size: window managers that keep a maximise button for a dialog whatever
  // its hints (openbox) drop it for a window that cannot be resized.
  if (box.layout() != nullptr) box.layout()->setSizeConstraint(QLayout::SetFixedSize);
  // Closing the box with Escape or its frame counts as Cancel (No for a Yes/No question).
  box.setEscapeButton(type == kBoxYesNo ? QMessageBox::No
                      : type == kBoxOk  ? QMessageBox::Ok
                                        : QMessageBox::Cancel);
  return AnswerOf(box.exec());
}

std::optional<QString> QtDialogs::OpenFile(const QString& filter, const QString& initialDir) {
  QFileDialog dialog(parent_, QString(), initialDir, ToolkitFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  DressAsBox(dialog, parent_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::SaveFile(const QString& filter, const QString& defaultExt,
                                           const QString& initialDir) {
  QFileDialog dialog(parent_, QString(), initialDir, ToolkitFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultExt);
  DressAsBox(dialog, parent_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace vfd
