// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/headless_report.h"

#include "app/console_view.h"
#include "control/command_line.h"
#include "control/dispatcher.h"

namespace vfd {

// Reads everything after the batch has run. The port, version and settings are only filled in when
// a display is still linked; otherwise they keep their defaults.
RunReport ReportOfRun(const Dispatcher& dispatcher, const ConsoleView& console,
                      const CommandLine& commandLine, int exitStatus) {
  RunReport report;
  if (dispatcher.Linked()) {
    const ReportInputs values = dispatcher.ReportValues(dispatcher.Pages().MessageText());
    report.port = values.currentPort;
    report.versionText = values.versionText;
    report.settings = values;
  }
  // There is one entry per step, in run order. A step with no failure keeps failed false and
  // carries only its detail.
  for (const CommandLine::Step& step : commandLine.Steps()) {
    RunReport::Step& s =
        report.steps.emplace_back(RunReport::Step{step.argument, false, 0, "", "", ""});
    if (!step.failure) {
      s.detail = step.outcome.detail;
      continue;
    }
    s.failed = true;
    // kNoResultCode becomes an absent result, not a number.
    s.result = step.failure->code == kNoResultCode ? std::nullopt : std::optional(step.failure->code);
    s.text = step.failure->text;
    s.reason = step.reason;
    s.interrupted = step.interrupted;
  }
  report.found = commandLine.Found();
  for (const auto& [title, text] : console.Shown()) report.messages.push_back({title, text});
  if (const auto& verdict = commandLine.LastVerdict()) {
    // A passing verdict reports kPassText as its text, and a failing one reports its failure text.
    report.verify = RunReport::Verdict{verdict->pass,
                                       verdict->pass ? kPassText : verdict->failureText};
  }
  report.exitStatus = exitStatus;
  return report;
}

}  // namespace vfd
