// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/display_window_hook.h"

namespace vfd::sim {

// One function-local static shared by all callers; empty until assigned.
DisplayWindowLoop& RegisteredDisplayWindow() {
  static DisplayWindowLoop loop;
  return loop;
}

}  // namespace vfd::sim
