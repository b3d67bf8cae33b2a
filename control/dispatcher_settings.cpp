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
  DispatcherState& s = StateOf(d);
  TextToMessage(d.view().MessageFieldText(), s.pages.MessageCodePage(), s.deviceConfig);
}

// The settings read of codes 3 and 4: the pages follow what the display holds.
Outcome ReadIntoPages(Dispatcher& d) {
  DispatcherState& s = StateOf(d);
  const Outcome r = ReadSettings(s.deviceLink, s.deviceConfig);
  if (r.Ok()) {
    d.view().ShowLinkStatus(d.Linked(), s.currentPort);
    d.view().RefreshPages();
  }
  return r;
}

void SetToDeviceFunction(Dispatcher& d) { SetToDevice(d); }

void GetFromDeviceFunction(Dispatcher& d) {
  const Outcome r = ReadIntoPages(d);
  if (!StateOf(d).automationMode) d.ErrControl(r);
}

void ExportSettingsFunction(Dispatcher& d) {
  DispatcherState& s = StateOf(d);
  TakeMessage(d);
  s.pages.TakeIntoConfig();
  d.view().ShowPageLists();
  const auto file = d.view().AskFile(true, kCfgFilter, kCfgExtension);
  if (!file) return;
  const Outcome r = ExportSettings(*file, s.deviceConfig);
  d.view().RefreshPages();
  d.ErrControl(r);
}

void ImportSettingsFunction(Dispatcher& d) {
  const auto file = d.view().AskFile(false, kCfgFilter, std::string());
  if (file) ImportSettingsFrom(d, *file);
}

void DemoFunction(Dispatcher& d) {
  DispatcherState& s = StateOf(d);
  d.ErrControl(RunDemo(s.deviceLink, s.deviceConfig));
}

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

// A malformed file is reported with the catalogue's text and, on a second line, what was
// wrong with it (file, line and why).
Outcome ImportSettingsFrom(Dispatcher& d, const std::string& file) {
  DispatcherState& s = StateOf(d);
  const Outcome r = ImportSettings(file, s.deviceConfig, s.lists.codePageNumbers);
  d.view().RefreshPages();
  if (!r.Ok() || !s.automationMode) d.ErrControl(r);
  return r;
}

// The write, then the read. A failed write shows with its reason; in automation mode only a
// failure is shown.
Outcome SetToDevice(Dispatcher& d) {
  DispatcherState& s = StateOf(d);
  TakeMessage(d);
  // A line this side could not follow was closed, and the window stops showing it.
  const Outcome written = WriteSettings(s.deviceLink, s.deviceConfig);
  // The display now listens at the written setting: the next connect (the command line's
  // reconnect) tries it first.
  if (written.Ok()) s.expectedSettings = s.deviceLink.settingsText;
  if (!d.Linked()) d.view().ShowLinkStatus(false, s.currentPort);
  const Outcome read = ReadIntoPages(d);
  // After a failed write the read tells where the display is now, the write why.
  const Outcome result =
      written.Ok() ? read : (read.Ok() ? written : Outcome(read.code, written.detail));
  if (!s.automationMode || !result.Ok()) d.ErrControl(result);
  return result;
}

}  // namespace vfd
