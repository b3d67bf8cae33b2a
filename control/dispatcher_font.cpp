// SPDX-License-Identifier: GPL-3.0-or-later
// The font family of the dispatcher: get from device (7), set to device (8), export (9),
// import (10), erase all (11), and the offer of the working copy at start-up.
#include "device/settings_exchange.h"
#include "font/font_file.h"
#include "font/font_transfer.h"
#include "font/working_copy.h"
#include "platform/debug_trace.h"
#include "control/dispatcher_families.h"
#include "control/message_buttons.h"

namespace vfd {
namespace {

constexpr char kLufFilter[] = "luf files (*.luf)|*.luf";
constexpr char kLufExtension[] = "luf";
constexpr char kSevenDataBits = '7';

// Codes 7 and 8 need a display, and one that takes 8-bit glyph bytes.
Outcome FontGuards(Dispatcher& d) {
  if (!d.Linked()) {
    d.ErrControl(NOT_CONNECT);
    return NOT_CONNECT;
  }
  if (StateOf(d).deviceConfig.dataBitsCode == kSevenDataBits) {
    d.ErrControl(BIT_7);
    return BIT_7;
  }
  return SUCCESS;
}

// The grid shows the table whatever the read brought: a failed read keeps the cells that
// arrived, and a later write must not send characters the user cannot see.
void FontGetFunction(Dispatcher& d) {
  DispatcherState& s = StateOf(d);
  if (!FontGuards(d).Ok()) return;
  d.view().EraseFontGrid();
  d.view().ShowProgressWindow(true);
  const Outcome r = ReadFontFromDevice(s.deviceLink, s.fontTable);
  d.view().DrawFontGrid();
  if (!r.Ok()) d.ErrControl(r);
  d.view().ShowProgressWindow(false);
}

void FontSetFunction(Dispatcher& d) { WriteFontTable(d); }

void FontExportFunction(Dispatcher& d) {
  const auto file = d.view().AskFile(true, kLufFilter, kLufExtension);
  if (!file) return;
  const Outcome r = SaveFontFile(*file, StateOf(d).fontTable);
  if (!r.Ok())
    d.ErrControl(r);
  else
    RemoveFontWorkingCopy();  // the table is kept in a file of the user's choice
}

void FontImportFunction(Dispatcher& d) {
  const auto file = d.view().AskFile(false, kLufFilter, std::string());
  if (file) ImportFontFrom(d, *file);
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

// Interactive: after the question, the settings go first and are read back in any case.
Outcome WriteFontTable(Dispatcher& d) {
  DispatcherState& s = StateOf(d);
  if (const Outcome guards = FontGuards(d); !guards.Ok()) return guards;
  if (!s.automationMode && d.ErrControl(CONFIRM_UPDATE_FONT) != kAnswerOk) return SUCCESS;
  d.view().ShowProgressWindow(true);
  Outcome r;
  if (!s.automationMode) r = WriteSettings(s.deviceLink, s.deviceConfig);
  if (r.Ok()) r = WriteFontToDevice(s.deviceLink, s.fontTable);
  if (!r.Ok())
    d.ErrControl(r);
  else
    RemoveFontWorkingCopy();  // the display holds the table now
  // Not reported in a box: the read keeps the record in line with the display, and the
  // trace says when it could not.
  if (!s.automationMode) {
    const Outcome read = ReadSettings(s.deviceLink, s.deviceConfig);
    if (!read.Ok()) DebugTrace("settings not read after the font write: %s", read.detail.c_str());
  }
  if (!d.Linked()) d.view().ShowLinkStatus(false, s.currentPort);  // the line was lost
  d.view().ShowProgressWindow(false);
  return r;
}

// The file is read whole before the table changes: a file that does not load leaves the
// user's characters as they were.
Outcome ImportFontFrom(Dispatcher& d, const std::string& file) {
  DispatcherState& s = StateOf(d);
  FontTable loaded;
  const Outcome r = LoadFontFile(file, loaded);
  if (!r.Ok()) {
    d.ErrControl(r);
    return r;
  }
  d.view().EraseFontGrid();
  s.fontTable = loaded;
  d.view().DrawFontGrid();
  return SUCCESS;
}

// Unsaved edits of an earlier run are offered back; declined, they are deleted.
void Dispatcher::OfferFontWorkingCopy() {
  if (!FontWorkingCopyExists()) return;
  if (ErrControl(CONFIRM_UNSAVE_TABLE) == kAnswerOk) {
    LoadFontWorkingCopy(state_.fontTable);  // its result is not reported
    view().DrawFontGrid();
  } else {
    RemoveFontWorkingCopy();
  }
}

}  // namespace vfd
