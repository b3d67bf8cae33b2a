#include "app/headless_report.h"

#include "app/command_line.h"
#include "app/headless_dialogs.h"
#include "ui/main_window.h"

namespace vfd {

RunReport ReportOfRun(const TForm1& form, const HeadlessDialogs& dialogs,
                      const CommandLine& commandLine, int exitStatus) {
  RunReport report;
  if (form.Linked()) {
    const ReportInputs values = form.ReportValues();
    report.port = values.currentPort;
    report.versionText = values.versionText;
    report.settings = values;
  }
  for (const CommandLine::Step& step : commandLine.Steps()) {
    RunReport::Step& s = report.steps.emplace_back(RunReport::Step{step.argument, false, 0, ""});
    if (!step.failure) continue;
    s.failed = true;
    s.result = step.failure->code == kNoResultCode ? std::nullopt : std::optional(step.failure->code);
    s.text = step.failure->text;
  }
  for (const auto& [title, text] : dialogs.Shown()) {
    report.messages.push_back({title.toStdString(), text.toStdString()});
  }
  if (const auto& verdict = commandLine.LastVerdict()) {
    report.verify = RunReport::Verdict{verdict->pass,
                                       verdict->pass ? kPassText : verdict->failureText};
  }
  report.exitStatus = exitStatus;
  return report;
}

}  // namespace vfd
