// SPDX-License-Identifier: GPL-3.0-or-later
// vfdconfig: with --headless the batch switches run with the console as the dispatcher's view:
// boxes go to standard output, the program ends after the switches and its exit status tells
// whether a step failed (a box that reports a failure was shown). With --json as well, one
// JSON document of the run replaces the box lines and the settings report.
// Without it, the main window shows the switches being carried out and stays open.
// The program itself links no GUI toolkit: the window and the picture decoder live in private
// libraries, loaded only when the window opens or a picture file must be read. A till without
// a screen never maps Qt.
#include <cstdio>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/interruptible_run.h"
#include "app/picture_library.h"
#include "app/private_library.h"
#include "app/program_info.h"
#include "app/start_arguments.h"
#include "platform/file_size_limit.h"
#include "platform/posix_link_port.h"
#include "platform/program_files.h"
#include "platform/sleeper.h"
#include "ui/library_entries.h"

namespace {

constexpr int kExitClean = 0;
constexpr int kExitFailed = 1;

int RunWindow(int argc, char** argv, const vfd::StartArguments& start,
              const std::string& programDir) {
  const vfd::PrivateLibrary window(programDir, kWindowLibrary, kWindowEntry);
  if (window.Entry() == nullptr) {
    std::fprintf(stderr, "vfdconfig: cannot open the window: %s\n", window.Why().c_str());
    return kExitFailed;
  }
  std::vector<const char*> switches;
  for (const std::string& s : start.switches) switches.push_back(s.c_str());
  return reinterpret_cast<WindowMain>(window.Entry())(argc, argv, switches.data(),
                                                      int(switches.size()));
}

}  // namespace

int main(int argc, char** argv) {
  vfd::IgnoreFileSizeLimitSignal();  // an export beyond the limit fails with its reason
  // Taken before the toolkit removes the options it knows from argv.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto info = vfd::ProgramInfoText(args)) {  // before any window or port
    std::fputs(info->c_str(), stdout);
    return kExitClean;
  }
  const vfd::StartArguments start = vfd::ReadStartArguments(args);
  const std::string programDir = vfd::ThisProgramDir();
  if (!start.headless) {
    if (const auto why = vfd::NoWindowReason()) {
      std::fprintf(stderr, "vfdconfig: %s\n", why->c_str());
      return vfd::kExitUsage;
    }
    return RunWindow(argc, argv, start, programDir);
  }
  vfd::PictureLibraryReader pictures(programDir);
  vfd::PosixLinkPort linkPort;
  vfd::SystemSleeper sleeper;
  return vfd::RunInterruptibly(start, {linkPort, sleeper, pictures, stdout, stderr,
                                       vfd::FindProgramFile(programDir, "res")});
}
