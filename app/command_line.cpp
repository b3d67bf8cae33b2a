#include "app/command_line.h"

#include <QListWidget>
#include <cstring>

#include "app/switches.h"
#include "app/verification.h"
#include "device/settings_exchange.h"
#include "device/settings_file.h"
#include "platform/debug_trace.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

namespace vfd {

namespace {

// Between importing the settings file and writing it to the display.
constexpr int kImportToWriteSleepMs = 200;

}  // namespace

LoopEnd CommandLine::Run(const std::vector<std::string>& switches) {
  if (switches.empty()) return LoopEnd::kCompleted;
  form_.automationMode = true;
  LoopEnd end = LoopEnd::kCompleted;
  for (const std::string& argument : switches) {
    const std::optional<Switch> s = RecogniseSwitch(argument);
    if (!s) continue;
    bool goOn = true;
    switch (s->kind) {
      case SwitchKind::kPort:
        goOn = SelectPortAndConnect(argument, s->value);
        break;
      case SwitchKind::kUpdate:
        Update(argument, s->value);
        break;
      case SwitchKind::kConfigure:
        Configure(s->value);
        break;
      case SwitchKind::kFont:
        Font(s->value);
        break;
      case SwitchKind::kVerify:
        Verify();
        break;
      case SwitchKind::kAutoScan:
        goOn = AutoScan();
        break;
      case SwitchKind::kQuit:
        DebugTrace("Quit Application!");
        end = LoopEnd::kQuit;
        break;
    }
    if (end == LoopEnd::kQuit) break;
    if (!goOn) {
      end = LoopEnd::kLeftEarly;
      break;
    }
  }
  form_.automationMode = false;
  // "Exit" (or closing the window) during the batch found no message loop to end; the
  // program must not start one for a window that is gone.
  if (!form_.isVisible()) end = LoopEnd::kQuit;
  return end;
}

// The first item of the port list equal to the name is selected and connected to; a name
// not in the list, too long for its field, or a port where no display answers ends the loop.
bool CommandLine::SelectPortAndConnect(const std::string& argument, const std::string& port) {
  DebugTrace("port %s", argument.c_str());
  bool listed = false;
  if (port.size() > kPortArgumentMaxChars) {
    DebugTrace("port %s: longer than %zu characters", port.c_str(), kPortArgumentMaxChars);
  } else {
    QListWidget& ports = form_.PortList();
    const QString name = QString::fromStdString(port);
    for (int i = 0; i < ports.count() && !listed; ++i) {
      if (ports.item(i)->text() != name) continue;
      ports.setCurrentRow(i);
      form_.FuncControl(kFuncConnect);
      listed = true;
    }
  }
  if (listed && form_.activeLink != kInvalidLink) return true;
  ShowError(kInvalidPortText);
  return false;
}

// Recognised and remembered for /v; the update itself is not carried out by this version,
// and the box says so rather than let a batch believe the display was updated.
void CommandLine::Update(const std::string& argument, const std::string& file) {
  firmwareGiven_ = true;
  DebugTrace("update %s", argument.c_str());
  form_.commandFileName = file;
  firmwarePath_ = file;
  ShowError("Firmware update from the command line is not available in this version: " + file +
            " was not written to the display.");
}

void CommandLine::Configure(const std::string& file) {
  configGiven_ = true;
  DebugTrace("Start Configure");
  form_.MenuControl(kMenuChange);  // the settings pages, "Configuration" current
  form_.commandFileName = file;
  configPath_ = file;
  DebugTrace("cfg %s", form_.commandFileName.c_str());
  form_.FuncControl(kFuncImportSettings);
  form_.deviceLink.sleeper.SleepMs(kImportToWriteSleepMs);
  form_.FuncControl(kFuncSetToDevice);  // sends the message that the import put on the page
  form_.FuncControl(kFuncConnect);
}

// Recognised and remembered; the font transfer is not carried out by this version.
void CommandLine::Font(const std::string& file) {
  DebugTrace("Start update Font");
  form_.commandFileName = file;
  fontPath_ = file;
  DebugTrace("Font :%s", fontPath_.c_str());
  ShowError("Font transfer from the command line is not available in this version: " + file +
            " was not written to the display.");
}

void CommandLine::Verify() {
  DebugTrace("verify configure:%s bin file:%s", configPath_.c_str(), firmwarePath_.c_str());
  VerifyInput in;
  in.configGiven = configGiven_;
  in.firmwareGiven = firmwareGiven_;
  in.linked = form_.activeLink != kInvalidLink;
  in.versionText.assign(form_.deviceLink.versionText,
                        strnlen(form_.deviceLink.versionText, sizeof form_.deviceLink.versionText));
  // in.fileVersion stays empty: /u is not carried out by this version (its box said so), so
  // a /v after it fails instead of passing a firmware version it never compared.
  if (configGiven_) {
    DeviceConfig file{};
    if (ImportSettings(configPath_, file) == SUCCESS) in.fileConfig = file;
    DeviceConfig device{};
    if (ReadSettings(form_.deviceLink, device) == SUCCESS) in.deviceConfig = device;
    form_.FuncControl(kFuncGetFromDevice);  // the page shows what the display holds
  }
  const Verdict& verdict = lastVerdict_.emplace(VerifyDisplay(in));
  for (const std::string& line : verdict.traceLines) DebugTrace("%s", line.c_str());
  if (configGiven_) form_.SetupUIwithDevCfg();
  if (verdict.pass) {
    dialogs_.MessageBox(QString::fromLatin1(kPassText), QString::fromLatin1(kPassText), kBoxOk);
  } else {
    dialogs_.MessageBox(QString::fromStdString(verdict.failureText),
                        QString::fromLatin1(kFailTitle), kBoxOk);
  }
}

bool CommandLine::AutoScan() {
  DebugTrace("Auto Scan Proc");
  form_.FuncControl(kFuncAutoScan);
  if (form_.activeLink != kInvalidLink) return true;
  ShowError(kDeviceNotFoundText);
  return false;
}

void CommandLine::ShowError(const std::string& text) {
  dialogs_.MessageBox(QString::fromStdString(text), QString::fromLatin1(kLoopMessageTitle),
                      kBoxOk);
}

}  // namespace vfd
