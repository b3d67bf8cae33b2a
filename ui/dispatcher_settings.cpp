// The settings family: set to device (3), get from device (4), export (5 and 15), import (6)
// and the demonstration (16).
#include "device/settings_exchange.h"
#include "device/settings_file.h"
#include "ui/dispatcher_families.h"
#include "ui/model/message_text.h"

namespace vfd {

namespace {

constexpr const char* kCfgFilter = "cfg file|*.cfg";
constexpr const char* kCfgExtension = "cfg";

// The power-up message field into the record: 24 spaces, then the converted text, cut at a
// character boundary so that it fits.
void TakeMessage(Dispatcher& d) {
  TextToMessage(d.view().MessageFieldText(), d.messageCodePage, d.deviceConfig);
}

// The settings read of code 4, and of code 3 after its write (writeDetail: why the write
// failed, shown below the read's message, also in automation mode).
void ReadFromDevice(Dispatcher& d, const std::string& writeDetail) {
  const Outcome r = ReadSettings(d.deviceLink, d.deviceConfig);
  if (r.Ok()) {
    d.view().ShowLinkStatus(d.Linked(), d.currentPort);
    d.view().RefreshPages();
  }
  if (!d.automationMode || !writeDetail.empty())
    d.ErrControl(r.code, writeDetail.empty() ? r.detail : writeDetail);
}

void SetToDeviceFunction(Dispatcher& d) {
  TakeMessage(d);
  // The write's outcome shows in the read that follows; a line this side could not follow
  // was closed, and the window stops showing it.
  const Outcome written = WriteSettings(d.deviceLink, d.deviceConfig);
  if (!d.Linked()) d.view().ShowLinkStatus(false, d.currentPort);
  ReadFromDevice(d, written.detail);
}

void GetFromDeviceFunction(Dispatcher& d) { ReadFromDevice(d, std::string()); }

void ExportSettingsFunction(Dispatcher& d) {
  TakeMessage(d);
  d.view().TakePageIntoRecord();
  const auto file = d.view().AskFile(true, kCfgFilter, kCfgExtension);
  if (!file) return;
  const ResultCode r = ExportSettings(*file, d.deviceConfig);
  d.view().RefreshPages();
  d.ErrControl(r);
}

// A malformed file is reported with the catalogue's text and, on a second line, what was
// wrong with it (file, line and why).
void ImportSettingsFunction(Dispatcher& d) {
  std::string file = d.commandFileName;
  if (!d.automationMode) {
    const auto chosen = d.view().AskFile(false, kCfgFilter, std::string());
    if (!chosen) return;
    file = *chosen;
  }
  std::string why;
  const ResultCode r = ImportSettings(file, d.deviceConfig, &why);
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
