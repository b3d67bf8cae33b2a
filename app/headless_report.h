// SPDX-License-Identifier: GPL-3.0-or-later
// The report of a headless run with --json, gathered at its end from the dispatcher (the
// display's port, identity and settings), the boxes the console showed and the argument
// loop's steps and verdict.
#pragma once

#include "app/run_report.h"

namespace vfd {

class CommandLine;
class ConsoleView;
class Dispatcher;

RunReport ReportOfRun(const Dispatcher& dispatcher, const ConsoleView& console,
                      const CommandLine& commandLine, int exitStatus);

}  // namespace vfd
