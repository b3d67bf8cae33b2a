// SPDX-License-Identifier: GPL-3.0-or-later
// A run without a screen as the program makes it: its long steps report their progress on
// standard error (unless --quiet) and SIGINT, SIGTERM and SIGHUP ask it to stop, with a line on
// standard error saying what happens next.
#pragma once

#include "app/headless_run.h"

namespace vfd {

// services.progress and services.stop are set here. Call before any other thread starts:
// every thread made afterwards leaves the signals to the watcher.
int RunInterruptibly(const StartArguments& start, HeadlessServices services);

}  // namespace vfd
