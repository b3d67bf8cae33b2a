// SPDX-License-Identifier: GPL-3.0-or-later
// The window that draws the simulated display lives above sim/ (simview/, Qt). When vfdsim is
// linked with it, it registers its loop here; a build without the window leaves this empty
// and vfdsim --window says so.
#pragma once

#include <functional>

namespace vfd::sim {

class PtyDisplay;

// Shows the display until the window is closed, a stop signal arrives on stopSignals (a
// signalfd), or standard input ends when watchStdin; returns the program's exit status.
using DisplayWindowLoop = std::function<int(PtyDisplay& display, int stopSignals, bool watchStdin)>;

DisplayWindowLoop& RegisteredDisplayWindow();

}  // namespace vfd::sim
