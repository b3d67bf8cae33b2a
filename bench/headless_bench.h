// SPDX-License-Identifier: GPL-3.0-or-later
// The headless part of vfdbench: the real vfdconfig --headless /p:PORT /q, from exec to exit,
// against the simulated display, beside the connect that it carries out.
#pragma once

namespace vfd::bench {

// Prints its table; false when a run failed or a target was missed. An empty path: no
// vfdconfig was built, nothing to measure.
bool RunHeadlessBench(const char* vfdconfigPath, int runs);

}  // namespace vfd::bench
