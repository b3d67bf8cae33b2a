// TForm1 as the dispatcher's view: what the dispatcher shows and asks, on the window's widgets.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>

#include "ui/config_page.h"
#include "ui/logo_page.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/model/update_progress.h"
#include "ui/progress_window.h"

namespace vfd {

void TForm1::ShowLinkStatus(bool linked, const std::string& portName) {
  const QString port = QString::fromStdString(portName);
  // Every row whose text equals the port becomes current in turn, so with duplicate names the last
  // such row wins.
  for (int i = 0; i < ListBox1->count(); ++i) {
    if (ListBox1->item(i)->text() == port) ListBox1->setCurrentRow(i);
  }
  if (!linked) {
    // Unlinked: the blink timer stops, the indicator goes off and the list is enabled again so
    // another port can be chosen.
    Timer2.stop();
    ShowLinkIndicator(false);
    ListBox1->setEnabled(true);
    return;
  }
  Label35->setText(QStringLiteral("Connect: %1").arg(port));
  const std::string& version = dispatcher_.Link().versionText;
  // Each byte of the version text becomes one character (Latin-1).
  Label36->setText(QString::fromLatin1(version.data(), static_cast<qsizetype>(version.size())));
  SetupUIwithDevCfg();
  ShowLinkIndicator(true);
  StartLinkBlink();
  // The list stays disabled while the link lasts.
  ListBox1->setEnabled(false);
}

void TForm1::ClearReport() { Memo2->clear(); }

void TForm1::ProcessPendingEvents() { QApplication::processEvents(); }

// The current item only counts while it is selected: Ctrl+click deselects it and leaves it
// current.
std::string TForm1::SelectedPort() const {
  const QListWidgetItem* current = ListBox1->currentItem();
  return current != nullptr && current->isSelected() ? current->text().toStdString()
                                                      : std::string();
}

size_t TForm1::PortListCount() const { return static_cast<size_t>(ListBox1->count()); }

std::string TForm1::MessageFieldText() const { return configPage_->MessageText().toStdString(); }

void TForm1::ShowLogoFrame() { logoPage_->ShowCanvas(); }

void TForm1::ShowPageLists() { configPage_->ShowLists(); }

void TForm1::ShowProgressWindow(bool shown) {
  // Without an attached progress window, nothing happens.
  if (progress_ == nullptr) return;
  if (shown)
    progress_->ShowPainted();
  else
    progress_->hide();
}

int TForm1::ShowBox(const std::string& text, const std::string& title, unsigned type) {
  return dialogs_.MessageBox(QString::fromStdString(text), QString::fromStdString(title), type);
}

std::optional<std::string> TForm1::AskFile(bool save, const std::string& filter,
                                           const std::string& defaultExt) {
  // The process's current directory is saved before the dialog and set back once a file has been
  // chosen.
  const QString remembered = QDir::currentPath();
  const QString qFilter = QString::fromStdString(filter);
  // The start folder and the remembered folder are both looked up by the filter text, so each kind
  // of file keeps its own folder.
  const QString start = dialogFolders_.StartFor(qFilter);
  const std::optional<QString> chosen =
      save ? dialogs_.SaveFile(qFilter, QString::fromStdString(defaultExt), start)
           : dialogs_.OpenFile(qFilter, start);
  if (!chosen) return std::nullopt;
  QDir::setCurrent(remembered);
  dialogFolders_.Remember(qFilter, *chosen);
  // The chosen name is turned into the file system's byte encoding for the dispatcher;
  // ShowFirmwareFile and FirmwareFileField do the same conversion both ways.
  return QFile::encodeName(*chosen).toStdString();
}

}  // namespace vfd

namespace vfd {

void TForm1::OpenFirmwarePage() {
  MenuControl(kMenuChange);
  SelectTab(TabSheet3);
}

void TForm1::ShowFirmwareFile(const std::string& path, const std::string& version) {
  Edit2->setText(QFile::decodeName(QByteArray::fromStdString(path)));
  Label34->setText(QString::fromLatin1(version.data(), static_cast<qsizetype>(version.size())));
}

std::string TForm1::FirmwareFileField() const {
  return QFile::encodeName(Edit2->text()).toStdString();
}

void TForm1::ShowUpdateStatus(const std::string& stage, float fraction) {
  // The first call finds a null pixmap and makes the blank white bar to paint on.
  if (updateBar_.isNull()) ClearUpdateStatus();
  {
    QPainter painter(&updateBar_);
    // Paints from the left edge over what earlier calls painted, without clearing it; only
    // ClearUpdateStatus starts again from a fresh white bar.
    painter.fillRect(0, 0, UpdateBarWidth(kUpdateBarWidth, fraction), kUpdateBarHeight,
                     QColor::fromRgb(kUpdateBarColour));
  }
  Image29->setPixmap(updateBar_);
  Label37->setText(QString::fromStdString(UpdatePercentText(fraction)));
  Label2->setText(QString::fromStdString(stage));
}

void TForm1::ClearUpdateStatus() {
  updateBar_ = QPixmap(kUpdateBarWidth, kUpdateBarHeight);
  updateBar_.fill(Qt::white);
  Image29->setPixmap(updateBar_);
  Label37->clear();
  Label2->clear();
}

}  // namespace vfd
