// The dispatcher's hub: FuncControl, ErrControl and the file dialog procedure.
#include <QApplication>
#include <QDir>
#include <QFile>

#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/font_grid.h"
#include "ui/glyph_editor.h"

namespace vfd {

void TForm1::FuncControl(int code) {
  // Pending window events are handled before the function runs.
  QApplication::processEvents();
  fontGrid_->HideSelection();
  switch (code) {
    case kFuncAutoScan:
      AutoScanFunction();
      break;
    case kFuncConnect:
      ConnectFunction();
      break;
    case kFuncDisconnect:
      DisconnectFunction();
      fontGrid_->EarseTable();  // a disconnect clears the font table and the grid
      break;
    case kFuncSetToDevice:
      SetToDeviceFunction();
      break;
    case kFuncGetFromDevice:
      GetFromDeviceFunction();
      break;
    case kFuncFontGet:
      FontGetFunction();
      break;
    case kFuncFontSet:
      FontSetFunction();
      break;
    case kFuncFontExport:
      FontExportFunction();
      break;
    case kFuncFontImport:
      FontImportFunction();
      break;
    case kFuncFontErase:
      FontEraseFunction();
      break;
    case kFuncExportSettings:
    // Code 15 runs the same export as code 5.
    case kFuncCheckExport:
      ExportSettingsFunction();
      break;
    case kFuncImportSettings:
      ImportSettingsFunction();
      break;
    case kFuncDemo:
      DemoFunction();
      break;
    case kFuncSetDefault:
      SetDefaultFunction();
      break;
    case kFuncUpdate:
      // The button handler leaves busy set for a running update; no update starts here,
      // and an update that does not start clears it.
      busy = false;
      break;
    default:
      break;  // the firmware functions, and codes above 17
  }
}

// Shows the catalogue entry with no second line of detail.
int TForm1::ErrControl(int code) { return ErrControl(code, std::string()); }

int TForm1::ErrControl(int code, const std::string& detail) {
  // The glyph editor and the progress window are hidden whenever a message is shown.
  if (editor_ != nullptr) editor_->hide();
  if (progress_ != nullptr) progress_->hide();
  // Only NOT_CONNECT turns the link indicator off; other codes leave it as it is.
  if (code == NOT_CONNECT) ShowLinkIndicator(false);
  const CatalogueEntry& entry = catalogue_.Entry(code);
  QString text = QString::fromStdString(entry.text);
  if (!detail.empty()) text += QStringLiteral("\n") + QString::fromStdString(detail);
  // The box's answer is handed back, so callers can compare it with kAnswerOk.
  return dialogs_.MessageBox(text, QString::fromStdString(entry.title), entry.type);
}

std::optional<std::string> TForm1::AskFile(bool save, const QString& filter, const QString& ext) {
  // The process's current folder is kept here and set again once a file has been chosen; a
  // cancelled dialog returns before that step.
  const QString remembered = QDir::currentPath();
  const std::optional<QString> chosen =
      save ? dialogs_.SaveFile(filter, ext, appDir_) : dialogs_.OpenFile(filter, appDir_);
  if (!chosen) return std::nullopt;
  QDir::setCurrent(remembered);
  // encodeName gives the file name in the local 8-bit file-name encoding, which the std::string
  // then carries.
  return QFile::encodeName(*chosen).toStdString();
}

std::optional<std::string> TForm1::ImportFile(const QString& filter) {
  // In automation mode no dialog opens, and the command file name is returned as it stands.
  if (automationMode) return commandFileName;
  return AskFile(false, filter, QString());
}

}  // namespace vfd
