// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of vfdsim.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sim/display_model.h"
#include "sim/pty_display.h"

namespace vfd::sim {

struct VfdsimOptions {
  // Changes to the starting state, applied in order after the state file is loaded, so that
  // the command line has the last word.
  std::vector<std::function<void(DisplayState&)>> edits;
  std::string statePath;  // empty: no state file
  PtyDisplayOptions pty;
  Faults faults;
  bool stdinEof = false;  // end when standard input reaches end-of-file
  bool window = false;    // draw the display in a window
  bool help = false;
  bool version = false;
};

// Reads argv[1..]; false with a message naming the option when something is wrong.
bool ParseVfdsimOptions(const std::vector<std::string>& args, VfdsimOptions& options,
                        std::string& error);

// The --help text, made from the table of options and the table of faults.
std::string VfdsimUsage();

}  // namespace vfd::sim
