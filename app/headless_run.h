// SPDX-License-Identifier: GPL-3.0-or-later
// A run without a screen (--headless): the dispatcher with the console as its view, the
// batch switches, then the settings report or the JSON document. No GUI toolkit is started:
// no application object, no window, no platform plug-in, no display server.
#pragma once

#include <cstdio>
#include <string>

#include "app/start_arguments.h"

namespace vfd {

class ConsoleProgress;
class LinkPort;
class PictureReader;
class Sleeper;
class StopRequest;

// What a run without a screen works with: main gives the system's, tests their own.
struct HeadlessServices {
  LinkPort& linkPort;
  Sleeper& sleeper;
  PictureReader& pictures;  // reads the logo's picture files (/l)
  std::FILE* out;           // standard output: the results, the report or the JSON
  std::FILE* err;           // standard error: the failures, the warnings, the argument check
  std::string resDir;       // where Config.ini and Setup.ini are
  ConsoleProgress* progress = nullptr;  // the long steps' progress on standard error, or none
  const StopRequest* stop = nullptr;    // the signals' stop requests, or none
};

// Exit statuses of a run without a screen.
inline constexpr int kExitClean = 0;
inline constexpr int kExitStepFailed = 1;
inline constexpr int kExitUsage = 2;

// The run's exit status: 0; 1 when a box that reports a failure was shown; 2 when an argument
// is not a well-formed switch or names a file that is not there (nothing was opened then);
// 128 + the signal's number when a stop request ended it early.
int RunHeadless(const StartArguments& start, const HeadlessServices& services);

}  // namespace vfd
