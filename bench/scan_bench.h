// SPDX-License-Identifier: GPL-3.0-or-later
// The auto-scan part of vfdbench: eight ports, seven of them silent and the display on the
// last, against the probe of one port without a display.
#pragma once

namespace vfd::bench {

// Prints its figures; false when a run failed or the target was missed.
bool RunScanBench(int runs);

}  // namespace vfd::bench
