// The report of a headless run with --json, gathered at its end from the window (the
// display's port, identity and settings), the boxes shown and the argument loop's steps and
// verdict.
#pragma once

#include "app/run_report.h"

namespace vfd {

class CommandLine;
class HeadlessDialogs;
class TForm1;

RunReport ReportOfRun(const TForm1& form, const HeadlessDialogs& dialogs,
                      const CommandLine& commandLine, int exitStatus);

}  // namespace vfd
