// The settings functions of the dispatcher: set to device (3), get from device (4), export
// (5 and 15), import (6) and the demonstration (16).
#include <QPlainTextEdit>

#include "device/settings_exchange.h"
#include "device/settings_file.h"
#include "ui/config_page.h"
#include "ui/main_window.h"
#include "ui/model/message_text.h"

namespace vfd {

namespace {
const QString kCfgFilter = QStringLiteral("cfg file|*.cfg");
const QString kCfgExtension = QStringLiteral("cfg");
}  // namespace

// The power-up message field into the record: 24 spaces, then the converted text, cut at a
// character boundary so that it fits.
void TForm1::TakeMessage() {
  TextToMessage(configPage_->MessageText().toStdString(), messageCodePage, deviceConfig);
}

void TForm1::SetToDeviceFunction() {
  TakeMessage();
  WriteSettings(deviceLink, deviceConfig);  // its outcome shows in the read that follows
  SyncDroppedLink();
  GetFromDeviceFunction();
}

void TForm1::GetFromDeviceFunction() {
  const ResultCode r = ReadSettings(deviceLink, deviceConfig);
  if (r == SUCCESS) {
    SetUILinkStatus(activeLink, currentPort);
    SetupUIwithDevCfg();
  }
  if (!automationMode) ErrControl(r);
}

void TForm1::ExportSettingsFunction() {
  TakeMessage();
  configPage_->TakeIntoConfig();
  const auto file = AskFile(true, kCfgFilter, kCfgExtension);
  if (!file) return;
  const ResultCode r = ExportSettings(*file, deviceConfig);
  SetupUIwithDevCfg();
  ErrControl(r);
}

// A malformed file is reported with the catalogue's text and, on a second line, what was
// wrong with it (file, line and why).
void TForm1::ImportSettingsFunction() {
  const auto file = ImportFile(kCfgFilter);
  if (!file) return;
  std::string why;
  const ResultCode r = ImportSettings(*file, deviceConfig, &why);
  SetupUIwithDevCfg();
  if (r != SUCCESS || !automationMode) ErrControl(r, why);
}

void TForm1::DemoFunction() { ErrControl(RunDemo(deviceLink, deviceConfig)); }

}  // namespace vfd
