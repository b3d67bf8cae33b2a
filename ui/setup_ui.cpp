// SetupUIwithDevCfg: the configuration page, the settings report and the device version
// follow DeviceConfig; the firmware-variant rules trim tabs and lists on the way.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabWidget>

#include "ui/config_page.h"
#include "ui/main_window.h"
#include "control/settings_report.h"
#include "control/variant_rules.h"

namespace vfd {

void TForm1::SetupUIwithDevCfg() {
  Memo2->clear();
  ApplyVariantRules(configPage_->Refresh());
  RebuildReport();
  Label33->setText(QString::fromStdString(
      DeviceVersionValue(dispatcher_.Link().bootMode, dispatcher_.Link().versionText)));
  Label33->repaint();
  QApplication::processEvents();
}

// Hidden tabs stay so while the program runs (the page model keeps the lists' removals).
void TForm1::ApplyVariantRules(const VariantEffects& effects) {
  if (effects.hideUserFontTab) SetTabShown(TabSheet2, false);
  if (effects.showLogoTab) SetTabShown(TabSheet4, true);
}

ReportInputs TForm1::ReportValues() const {
  return dispatcher_.ReportValues(configPage_->ReportMessageText().toStdString());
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
