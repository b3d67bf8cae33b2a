// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start_arguments.h"

#include <cstdlib>

namespace vfd {

// Options are matched exactly and wherever they appear, and repeats are harmless. Everything else
// keeps its order for the batch loop, including a misspelled option like "--jsn", which the
// argument check then rejects.
StartArguments ReadStartArguments(const std::vector<std::string>& args) {
  StartArguments start;
  for (const std::string& arg : args) {
    if (arg == kHeadlessOption) {
      start.headless = true;
    } else if (arg == kJsonOption) {
      start.json = true;
    } else if (arg == kQuietOption) {
      start.quiet = true;
    } else {
      start.switches.push_back(arg);
    }
  }
  return start;
}

}  // namespace vfd

namespace vfd {

namespace {

// An empty value counts as unset: DISPLAY="" leaves the window unable to open.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> NoWindowReason() {
  // Any non-empty QT_QPA_PLATFORM lets the window try even with no display server variable set.
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM")) return std::nullopt;
  return std::string("there is no display server here (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set) to show the window: give --headless to run the switches without it");
}

}  // namespace vfd
