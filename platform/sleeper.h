// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed sleeps that pace every exchange with the display go through a Sleeper, so that
// tests with an in-process fake display can record the pacing instead of waiting it out.
#pragma once

namespace vfd {

class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void SleepMs(int ms) = 0;
};

// Blocks the calling thread (nanosleep); never spins.
class SystemSleeper final : public Sleeper {
 public:
  void SleepMs(int ms) override;
};

}  // namespace vfd
