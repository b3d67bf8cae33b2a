// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sleeper.h"

#include <cerrno>
#include <ctime>

namespace vfd {

void SystemSleeper::SleepMs(int ms) {
  if (ms <= 0) return;
  // Zero or negative returns at once; 1500 ms becomes 1 s plus 500000000 ns, and an interrupted
  // sleep resumes with what is left.
  timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) == -1 && errno == EINTR) {
  }
}

}  // namespace vfd
