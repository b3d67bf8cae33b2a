// SetupUIwithDevCfg: the configuration page, the settings report and the device version
// follow DeviceConfig; the firmware-variant rules trim tabs and lists on the way.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabWidget>
#include <cstring>

#include "platform/debug_trace.h"
#include "ui/config_page.h"
#include "ui/main_window.h"
#include "control/settings_report.h"
#include "control/variant_rules.h"

namespace vfd {

namespace {

// A fixed-size text field as a string: up to its terminator, never past its end.
template <size_t N>
std::string TextOf(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

void TForm1::SetupUIwithDevCfg() {
  DebugTrace("%s", TextOf(dispatcher_.deviceConfig.firmwareText).c_str());
  Memo2->clear();
  ApplyVariantRules();
  configPage_->SelectFromConfig();
  RebuildReport();
  Label33->setText(QString::fromStdString(
      DeviceVersionValue(dispatcher_.deviceLink.bootMode, dispatcher_.deviceLink.versionText)));
  Label33->repaint();
  QApplication::processEvents();
}

// Removed items and hidden tabs stay so while the program runs.
void TForm1::ApplyVariantRules() {
  const VariantEffects effects = FirmwareVariantRules(TextOf(dispatcher_.deviceConfig.firmwareText));
  for (const std::string& line : effects.traceLines) DebugTrace("%s", line.c_str());
  if (effects.hideUserFontTab) SetTabShown(TabSheet2, false);
  if (effects.showLogoTab) SetTabShown(TabSheet4, true);
  if (effects.hideCodePageRows) configPage_->HideCodePageRows();
  for (const ListRemoval& removal : effects.removals) {
    configPage_->RemoveItemsContaining(removal.list, removal.word);
  }
}

ReportInputs TForm1::ReportValues() const {
  ReportInputs in = configPage_->ReportTexts();
  in.versionText = dispatcher_.deviceLink.versionText;
  in.currentPort = dispatcher_.currentPort;
  return in;
}

void TForm1::RebuildReport() {
  QStringList lines;
  for (const std::string& line : SettingsReportLines(ReportValues())) {
    lines << QString::fromStdString(line);
  }
  Memo2->setPlainText(lines.join(u'\n'));
}

QString TForm1::SettingsReport() const { return Memo2->toPlainText(); }

}  // namespace vfd
