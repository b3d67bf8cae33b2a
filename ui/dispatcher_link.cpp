// The link functions of the dispatcher: auto-scan (0), connect (1), disconnect (2), set
// default (17), and SetUILinkStatus, which brings the window in line with a link.
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <cstdio>

#include "device/scan.h"
#include "device/settings_exchange.h"
#include "platform/debug_trace.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"

namespace vfd {

namespace {
constexpr int kProgressLingerMs = 30;  // the progress window stays this long after a scan
}

void TForm1::CloseActiveLink() { deviceLink.Close(); }

// An exchange that found the line unusable has closed it (the device link says so); the
// window follows, so that it neither shows a link nor keeps the port list locked.
void TForm1::FollowDroppedLink() {
  if (!Linked()) SetUILinkStatus(false, currentPort);
}

// Code 0 and the tail of code 1: drop the old link, scan, take what was found.
void TForm1::ScanOrConnect(bool scanAll) {
  if (progress_ != nullptr) progress_->show();
  CloseActiveLink();
  SetUILinkStatus(false, currentPort);

  scanOutcome_ = scanAll ? AutoScan(deviceLink, currentPort, deviceConfig,
                                    static_cast<size_t>(ListBox1->count()))
                         : Connect(deviceLink, currentPort, deviceConfig);
  SetUILinkStatus(Linked(), currentPort);
  if (Linked() && !automationMode) ErrControl(SUCCESS);

  deviceLink.sleeper.SleepMs(kProgressLingerMs);
  if (progress_ != nullptr) progress_->hide();
}

void TForm1::AutoScanFunction() { ScanOrConnect(true); }

void TForm1::ConnectFunction() {
  DebugTrace("Create Scan Event");
  scanEvent.Reset();
  const QListWidgetItem* selected = ListBox1->currentItem();
  const QString port = selected != nullptr ? selected->text() : QString();
  if (port.isEmpty()) {
    ErrControl(COMPORT_NOT_SELECT);
  } else if (static_cast<size_t>(port.toUtf8().size()) > kCurrentPortMaxChars) {
    dialogs_.MessageBox(
        QStringLiteral("The port name \"%1\" is longer than %2 characters and cannot be used.\n"
                       "Choose another port, or give this one a shorter name below /dev "
                       "(for instance a symbolic link) and list it in VFDCONFIG_PORTS.")
            .arg(port)
            .arg(kCurrentPortMaxChars),
        QStringLiteral("Error"), kBoxOk);
  } else {
    currentPort = port.toStdString();
    ScanOrConnect(false);
  }
  scanEvent.Set();
  DebugTrace("Finish Scan!");
}

void TForm1::DisconnectFunction() {
  CloseActiveLink();
  SetUILinkStatus(false, currentPort);
  deviceConfig.messageComplete = 1;
  Memo2->clear();
}

void TForm1::SetDefaultFunction() {
  if (ErrControl(DATA_WILL_EARSE) != kAnswerOk) return;
  const Outcome r = SetDefault(deviceLink);
  ErrControl(r.code);
  CloseActiveLink();
  // The window no longer shows the closed link; a successful reset reconnects at once.
  SetUILinkStatus(false, currentPort);
  if (r.Ok()) FuncControl(kFuncConnect);
}

void TForm1::SetUILinkStatus(bool linked, const std::string& portName) {
  const QString port = QString::fromStdString(portName);
  for (int i = 0; i < ListBox1->count(); ++i) {
    if (ListBox1->item(i)->text() == port) ListBox1->setCurrentRow(i);
  }
  if (!linked) {
    Timer2.stop();
    ShowLinkIndicator(false);
    ListBox1->setEnabled(true);
  } else {
    Label35->setText(QStringLiteral("Connect: %1").arg(port));
    const std::string& version = deviceLink.versionText;
    Label36->setText(QString::fromLatin1(version.data(), static_cast<qsizetype>(version.size())));
    std::snprintf(deviceConfig.firmwareText, sizeof deviceConfig.firmwareText, "%s",
                  version.c_str());
    SetupUIwithDevCfg();
    ShowLinkIndicator(true);
    StartLinkBlink();
    ListBox1->setEnabled(false);
  }
}

}  // namespace vfd
