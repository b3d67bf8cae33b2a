// The font functions of the dispatcher: get from device (7), set to device (8), export (9),
// import (10), erase all (11), and the offer of the working copy at start-up.
#include "device/settings_exchange.h"
#include "font/font_file.h"
#include "font/font_transfer.h"
#include "font/working_copy.h"
#include "ui/dialogs.h"
#include "ui/font_grid.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"

namespace vfd {

namespace {
const QString kLufFilter = QStringLiteral("luf files (*.luf)|*.luf");
const QString kLufExtension = QStringLiteral("luf");
constexpr char kSevenDataBits = '7';
}  // namespace

// Codes 7 and 8 need a display, and one that takes 8-bit glyph bytes.
bool TForm1::FontGuardsPass() {
  if (activeLink == kInvalidLink) {
    ErrControl(NOT_CONNECT);
    return false;
  }
  if (deviceConfig.dataBitsCode == kSevenDataBits) {
    ErrControl(BIT_7);
    return false;
  }
  return true;
}

// The grid shows the table whatever the read brought: a failed read keeps the cells that
// arrived, and a later write must not send characters the user cannot see.
void TForm1::FontGetFunction() {
  if (!FontGuardsPass()) return;
  fontGrid_->EarseTable();
  if (progress_ != nullptr) progress_->show();
  const ResultCode r = ReadFontFromDevice(deviceLink, fontTable);
  fontGrid_->DrawFontTable();
  if (r != SUCCESS) ErrControl(r);
  if (progress_ != nullptr) progress_->hide();
}

// Interactive: after the question, the settings go first and are read back in any case.
void TForm1::FontSetFunction() {
  if (!FontGuardsPass()) return;
  if (!automationMode && ErrControl(CONFIRM_UPDATE_FONT) != kAnswerOk) return;
  if (progress_ != nullptr) progress_->show();
  ResultCode r = SUCCESS;
  if (!automationMode) {
    r = WriteSettings(deviceLink, deviceConfig);
    SyncDroppedLink();
  }
  if (r == SUCCESS) r = WriteFontToDevice(deviceLink, fontTable);
  if (r != SUCCESS)
    ErrControl(r);
  else
    RemoveFontWorkingCopy();  // the display holds the table now
  if (!automationMode) {
    ReadSettings(deviceLink, deviceConfig);  // its outcome is not reported
    SyncDroppedLink();
  }
  if (progress_ != nullptr) progress_->hide();
}

void TForm1::FontExportFunction() {
  const auto file = AskFile(true, kLufFilter, kLufExtension);
  if (!file) return;
  std::string why;
  const ResultCode r = SaveFontFile(*file, fontTable, &why);
  if (r != SUCCESS)
    ErrControl(r, why);
  else
    RemoveFontWorkingCopy();  // the table is kept in a file of the user's choice
}

// The file is read whole before the table changes: a file that does not load leaves the
// user's characters as they were.
void TForm1::FontImportFunction() {
  const auto file = ImportFile(kLufFilter);
  if (!file) return;
  FontTable loaded;
  std::string why;
  const ResultCode r = LoadFontFile(*file, loaded, &why);
  lastFontImport_ = r;
  if (r != SUCCESS) {
    ErrControl(r, why);
    return;
  }
  fontGrid_->EarseTable();
  fontTable = loaded;
  fontGrid_->DrawFontTable();
}

void TForm1::FontEraseFunction() {
  if (ErrControl(DATA_WILL_EARSE) == kAnswerOk) fontGrid_->EarseTable();
}

// Start-up: unsaved edits of an earlier run are offered back; declined, they are deleted.
void TForm1::OfferFontWorkingCopy() {
  if (!FontWorkingCopyExists()) return;
  if (ErrControl(CONFIRM_UNSAVE_TABLE) == kAnswerOk) {
    LoadFontWorkingCopy(fontTable);  // its result is not reported
    fontGrid_->DrawFontTable();
  } else {
    RemoveFontWorkingCopy();
  }
}

}  // namespace vfd
