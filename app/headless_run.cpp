// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/headless_run.h"

#include <cstdio>

#include "app/console_view.h"
#include "app/headless_report.h"
#include "control/argument_check.h"
#include "platform/signal_watch.h"
#include "control/command_line.h"
#include "control/dispatcher.h"
#include "control/program_texts.h"
#include "control/settings_report.h"
#include "device/stop_request.h"
#include "platform/port_list.h"
#include "platform/printable_line.h"

namespace vfd {

namespace {

constexpr int kExitSignalBase = 128;

// The installer sees what the display holds now, as the "Check Settings" page shows it. The
// display's own texts are escaped to one line each first: a line feed in its firmware text
// must not start a line of the report.
// A boot loader answers no settings query: it has no report.
void PrintSettingsReport(const Dispatcher& d, std::FILE* out) {
  if (!d.Linked() || d.Link().bootMode) return;
  ReportInputs values = d.ReportValues(d.Pages().MessageText());
  values.versionText = PrintableLine(values.versionText);
  values.messageText = PrintableLine(values.messageText);
  std::string report;
  for (const std::string& line : SettingsReportLines(values)) {
    report += (report.empty() ? "" : "\n") + line;
  }
  std::fprintf(out, "%s\n", PrintableText(report).c_str());
  std::fflush(out);
}

}  // namespace

int RunHeadless(const StartArguments& start, const HeadlessServices& services) {
  if (const auto problem = FirstArgumentProblem(start.switches)) {
    std::fprintf(services.err, "vfdconfig: %s; nothing was done (vfdconfig --help lists the "
                               "switches)\n", PrintableLine(*problem).c_str());
    return kExitUsage;
  }
  const ProgramTexts texts = ReadProgramTexts(services.resDir);
  Dispatcher dispatcher(services.linkPort, services.sleeper, texts.catalogue, texts.lists);
  ConsoleView console(start.json ? nullptr : services.out, services.err, dispatcher);
  dispatcher.AttachView(console);
  console.AttachProgress(services.progress);
  dispatcher.AttachProgress(services.progress);
  if (services.stop) dispatcher.AttachStop(*services.stop);
  dispatcher.AttachPictureReader(services.pictures);
  dispatcher.EditedPages().FillLists();

  // Names of VFDCONFIG_PORTS that cannot be used: the installer learns why a port is not there.
  for (const std::string& problem : ExtraPortProblems()) console.ShowBox(problem, kWarningTitle, kBoxOk);

  dispatcher.OfferFontWorkingCopy();  // as the window does at start-up: answered OK

  CommandLine commandLine(dispatcher);
  commandLine.SetResultSink([&console](const std::string& line) { console.ShowResult(line); });
  const LoopEnd end = commandLine.Run(start.switches);
  const int status = services.stop && services.stop->Requested()
                         ? kExitSignalBase + services.stop->Signal()
                         : dispatcher.FailureShown() ? kExitStepFailed : kExitClean;
  for (const CommandLine::Step& step : commandLine.Steps()) {
    if (step.interrupted)
      std::fprintf(services.err, "vfdconfig: %s stopped: %s\n", step.argument.c_str(),
                   PrintableText(step.reason).c_str());
  }
  if (start.json) {
    RunReport report = ReportOfRun(dispatcher, console, commandLine, status);
    if (services.stop && services.stop->Requested())
      report.stoppedBy = SignalName(services.stop->Signal());
    std::fputs(RunReportJson(report).c_str(), services.out);
    std::fflush(services.out);
  } else if (end != LoopEnd::kQuit) {
    PrintSettingsReport(dispatcher, services.out);
  }
  return status;
}

}  // namespace vfd
