// The font family of the dispatcher: get from device (7), set to device (8), export (9),
// import (10), erase all (11), and the offer of the working copy at start-up.
#include "device/settings_exchange.h"
#include "font/font_file.h"
#include "font/font_transfer.h"
#include "font/working_copy.h"
#include "control/dispatcher_families.h"
#include "control/message_buttons.h"

namespace vfd {
namespace {

constexpr char kLufFilter[] = "luf files (*.luf)|*.luf";
constexpr char kLufExtension[] = "luf";
constexpr char kSevenDataBits = '7';

// Codes 7 and 8 need a display, and one that takes 8-bit glyph bytes.
bool FontGuardsPass(Dispatcher& d) {
  if (!d.Linked()) {
    d.ErrControl(NOT_CONNECT);
    return false;
  }
  if (d.deviceConfig.dataBitsCode == kSevenDataBits) {
    d.ErrControl(BIT_7);
    return false;
  }
  return true;
}

// The grid shows the table whatever the read brought: a failed read keeps the cells that
// arrived, and a later write must not send characters the user cannot see.
void FontGetFunction(Dispatcher& d) {
  if (!FontGuardsPass(d)) return;
  d.view().EraseFontGrid();
  d.view().ShowProgressWindow(true);
  const Outcome r = ReadFontFromDevice(d.deviceLink, d.fontTable);
  d.view().DrawFontGrid();
  if (!r.Ok()) d.ErrControl(r);
  d.view().ShowProgressWindow(false);
}

// Interactive: after the question, the settings go first and are read back in any case.
void FontSetFunction(Dispatcher& d) {
  if (!FontGuardsPass(d)) return;
  if (!d.automationMode && d.ErrControl(CONFIRM_UPDATE_FONT) != kAnswerOk) return;
  d.view().ShowProgressWindow(true);
  Outcome r;
  if (!d.automationMode) r = WriteSettings(d.deviceLink, d.deviceConfig);
  if (r.Ok()) r = WriteFontToDevice(d.deviceLink, d.fontTable);
  if (!r.Ok())
    d.ErrControl(r);
  else
    RemoveFontWorkingCopy();  // the display holds the table now
  if (!d.automationMode) ReadSettings(d.deviceLink, d.deviceConfig);  // not reported
  if (!d.Linked()) d.view().ShowLinkStatus(false, d.currentPort);  // the line was lost
  d.view().ShowProgressWindow(false);
}

void FontExportFunction(Dispatcher& d) {
  const auto file = d.view().AskFile(true, kLufFilter, kLufExtension);
  if (!file) return;
  std::string why;
  const ResultCode r = SaveFontFile(*file, d.fontTable, &why);
  if (r != SUCCESS)
    d.ErrControl(r, why);
  else
    RemoveFontWorkingCopy();  // the table is kept in a file of the user's choice
}

// The file is read whole before the table changes: a file that does not load leaves the
// user's characters as they were.
void FontImportFunction(Dispatcher& d) {
  const auto file = d.ImportFile(kLufFilter);
  if (!file) return;
  FontTable loaded;
  std::string why;
  d.lastFontImport = LoadFontFile(*file, loaded, &why);
  if (d.lastFontImport != SUCCESS) {
    d.ErrControl(d.lastFontImport, why);
    return;
  }
  d.view().EraseFontGrid();
  d.fontTable = loaded;
  d.view().DrawFontGrid();
}

void FontEraseFunction(Dispatcher& d) {
  if (d.ErrControl(DATA_WILL_EARSE) == kAnswerOk) d.view().EraseFontGrid();
}

constexpr FunctionEntry kFontFunctions[] = {
    {kFuncFontGet, &FontGetFunction},       {kFuncFontSet, &FontSetFunction},
    {kFuncFontExport, &FontExportFunction}, {kFuncFontImport, &FontImportFunction},
    {kFuncFontErase, &FontEraseFunction},
};

}  // namespace

std::span<const FunctionEntry> FontFunctions() { return kFontFunctions; }

// Unsaved edits of an earlier run are offered back; declined, they are deleted.
void OfferFontWorkingCopy(Dispatcher& d) {
  if (!FontWorkingCopyExists()) return;
  if (d.ErrControl(CONFIRM_UNSAVE_TABLE) == kAnswerOk) {
    LoadFontWorkingCopy(d.fontTable);  // its result is not reported
    d.view().DrawFontGrid();
  } else {
    RemoveFontWorkingCopy();
  }
}

}  // namespace vfd
