// The settings family: set to device (3), get from device (4), export (5 and 15), import (6)
// and the demonstration (16).
#include "device/settings_exchange.h"
#include "device/settings_file.h"
#include "control/dispatcher_families.h"
#include "control/message_text.h"

namespace vfd {

namespace {

constexpr const char* kCfgFilter = "cfg file|*.cfg";
constexpr const char* kCfgExtension = "cfg";

// The power-up message field into the record: 24 spaces, then the converted text, cut at a
// character boundary so that it fits.
void TakeMessage(Dispatcher& d) {
  TextToMessage(d.view().MessageFieldText(), d.messageCodePage, d.deviceConfig);
}

// The settings read of codes 3 and 4: the pages follow what the display holds.
Outcome ReadIntoPages(Dispatcher& d) {
  const Outcome r = ReadSettings(d.deviceLink, d.deviceConfig);
  if (r.Ok()) {
    d.view().ShowLinkStatus(d.Linked(), d.currentPort);
    d.view().RefreshPages();
  }
  return r;
}

// The write, then the read. A failed write shows with its reason; in automation mode only a
// failure is shown.
void SetToDeviceFunction(Dispatcher& d) {
  TakeMessage(d);
  // A line this side could not follow was closed, and the window stops showing it.
  const Outcome written = WriteSettings(d.deviceLink, d.deviceConfig);
  // The display now listens at the written setting: the next connect (the command line's
  // reconnect) tries it first.
  if (written.Ok()) d.expectedSettings = d.deviceLink.settingsText;
  if (!d.Linked()) d.view().ShowLinkStatus(false, d.currentPort);
  const Outcome read = ReadIntoPages(d);
  if (written.Ok())
    d.lastWrite = read;
  else  // the read tells where the display is now, the write why
    d.lastWrite = read.Ok() ? written : Outcome(read.code, written.detail);
  if (!d.automationMode || !d.lastWrite.Ok()) d.ErrControl(d.lastWrite);
}

void GetFromDeviceFunction(Dispatcher& d) {
  const Outcome r = ReadIntoPages(d);
  if (!d.automationMode) d.ErrControl(r);
}

void ExportSettingsFunction(Dispatcher& d) {
  TakeMessage(d);
  d.view().TakePageIntoRecord();
  const auto file = d.view().AskFile(true, kCfgFilter, kCfgExtension);
  if (!file) return;
  std::string why;
  const ResultCode r = ExportSettings(*file, d.deviceConfig, &why);
  d.view().RefreshPages();
  d.ErrControl(r, why);
}

// A malformed file is reported with the catalogue's text and, on a second line, what was
// wrong with it (file, line and why).
void ImportSettingsFunction(Dispatcher& d) {
  const auto file = d.ImportFile(kCfgFilter);
  if (!file) return;
  std::string why;
  const ResultCode r = ImportSettings(*file, d.deviceConfig, &why);
  d.lastImport = Outcome(r, why);
  d.view().RefreshPages();
  if (r != SUCCESS || !d.automationMode) d.ErrControl(r, why);
}

void DemoFunction(Dispatcher& d) { d.ErrControl(RunDemo(d.deviceLink, d.deviceConfig)); }

constexpr FunctionEntry kSettingsFunctions[] = {
    {kFuncSetToDevice, &SetToDeviceFunction},
    {kFuncGetFromDevice, &GetFromDeviceFunction},
    {kFuncExportSettings, &ExportSettingsFunction},
    {kFuncCheckExport, &ExportSettingsFunction},
    {kFuncImportSettings, &ImportSettingsFunction},
    {kFuncDemo, &DemoFunction},
};

}  // namespace

std::span<const FunctionEntry> SettingsFunctions() { return kSettingsFunctions; }

}  // namespace vfd
