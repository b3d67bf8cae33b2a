// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware part of vfdbench: a whole update on the paced simulated boot loader, and the
// container writer and reader on a 64 KiB image.
#pragma once

namespace vfd::bench {

// Prints its table; false when a run failed or a target was missed.
bool RunFirmwareBench(int runs);

}  // namespace vfd::bench
