// SPDX-License-Identifier: GPL-3.0-or-later
// vfdsim: the simulated display as a program. Prints the port name as its first line, answers
// on the pseudo-terminal until SIGINT or SIGTERM (or end of standard input with --stdin-eof),
// then saves its state when --state names a file (the flash beside it).
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_size_limit.h"
#include "sim/display_state.h"
#include "sim/display_window_hook.h"
#include "sim/pty_display.h"
#include "sim/vfdsim_options.h"

namespace {

using vfd::sim::DisplayState;

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

// Blocks until a stop signal arrives, or standard input ends when `watchStdin`.
void WaitForEnd(int signals, bool watchStdin) {
  pollfd fds[] = {{signals, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  for (;;) {
    if (::poll(fds, watchStdin ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      std::perror("vfdsim: poll");
      return;
    }
    if (fds[0].revents != 0) return;
    if (fds[1].revents != 0) {
      char sink[256];
      const ssize_t n = ::read(STDIN_FILENO, sink, sizeof sink);
      if (n <= 0 && !(n < 0 && errno == EINTR)) return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  vfd::sim::VfdsimOptions options;
  std::string error;
  if (!vfd::sim::ParseVfdsimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kExitUsage;
  }
  if (options.help) {
    std::fputs(vfd::sim::VfdsimUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("vfdsim %s\n", VFD_VERSION_TEXT);
    return 0;
  }
  const vfd::sim::DisplayWindowLoop window = vfd::sim::RegisteredDisplayWindow();
  if (options.window && !window) {
    std::fprintf(stderr, "vfdsim: --window: this vfdsim was built without the window (Qt)\n");
    return kExitUsage;
  }

  DisplayState state;
  if (!options.statePath.empty() && std::filesystem::exists(options.statePath) &&
      !vfd::sim::LoadStateFile(options.statePath, state, error)) {
    // Not saved over at exit either: the file stays as the user left it.
    std::fprintf(stderr, "vfdsim: %s\n", error.c_str());
    return kExitFailure;
  }
  const std::string flashPath =
      options.statePath.empty() ? std::string() : vfd::sim::FlashPathBeside(options.statePath);
  if (!flashPath.empty() && std::filesystem::exists(flashPath) &&
      !vfd::sim::LoadFlashFile(flashPath, state, error)) {
    std::fprintf(stderr, "vfdsim: %s\n", error.c_str());
    return kExitFailure;
  }
  vfd::sim::PowerOn(state);
  for (const auto& edit : options.edits) edit(state);

  // The stop signals are taken from a signalfd; blocked before the display's thread starts so
  // that no thread receives them as signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  if (::sigprocmask(SIG_BLOCK, &stopSignals, nullptr) != 0) {
    std::perror("vfdsim: sigprocmask");
    return kExitFailure;
  }
  const int signals = ::signalfd(-1, &stopSignals, SFD_CLOEXEC);
  if (signals < 0) {
    std::perror("vfdsim: signalfd");
    return kExitFailure;
  }
  std::signal(SIGPIPE, SIG_IGN);  // a closed stdout must not end us before the state is saved
  vfd::IgnoreFileSizeLimitSignal();  // nor a file-size limit while saving it

  vfd::sim::PtyDisplay display(state, options.pty, options.faults);
  if (!display.Start(&error)) {
    std::fprintf(stderr, "vfdsim: %s\n", error.c_str());
    return kExitFailure;
  }
  std::printf("%s\n", display.PortName().c_str());
  std::fflush(stdout);

  int status = 0;
  if (options.window) {
    status = window(display, signals, options.stdinEof);
  } else {
    WaitForEnd(signals, options.stdinEof);
  }
  display.Stop();
  ::close(signals);

  const DisplayState end = display.Snapshot();
  if (!options.statePath.empty() && (!vfd::sim::SaveStateFile(options.statePath, end, error) ||
                                     !vfd::sim::SaveFlashFile(flashPath, end, error))) {
    std::fprintf(stderr, "vfdsim: %s\n", error.c_str());
    return kExitFailure;
  }
  return status;
}
