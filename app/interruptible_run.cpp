// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/interruptible_run.h"

#include <cstdio>

#include "app/console_progress.h"
#include "platform/signal_watch.h"
#include "platform/terminal.h"
#include "app/stop_message.h"
#include "device/stop_request.h"

namespace vfd {

// services is taken by value, so setting progress and stop here leaves the caller's struct as it
// was.
int RunInterruptibly(const StartArguments& start, HeadlessServices services) {
  StopRequest stop;
  ConsoleProgress progress(start.quiet ? nullptr : services.err,
                           IsTerminal(services.err));
  std::FILE* err = services.err;
  // The watcher is declared after stop and progress, so it is destroyed before them and its
  // handler never reaches them once they are gone. The handler records the request first, then
  // ends the progress line so the message starts on a line of its own.
  const SignalWatch signals([&](int signal) {
    stop.Request(signal);
    progress.BreakLine();
    std::fputs(
        StopMessage(signal, stop.Count(), progress.CurrentStep(), progress.SecondsLeft()).c_str(),
        err);
    std::fflush(err);
  });
  services.progress = &progress;
  services.stop = &stop;
  return RunHeadless(start, services);
}

}  // namespace vfd
