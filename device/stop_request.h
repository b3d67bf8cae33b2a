// SPDX-License-Identifier: GPL-3.0-or-later
// A request to stop the run, made from outside the core (the signal watcher of a run without a
// screen, on its own thread) and read by the core where a transfer may end cleanly: after a
// frame of a font or logo transfer, after a block of a firmware update, between the steps of a
// batch. Lock-free, so that it may be set from any thread.
#pragma once

#include <atomic>

namespace vfd {

class StopRequest {
 public:
  // Counts one request; the first signal number is kept (0 when none was given).
  void Request(int signal = 0) {
    int none = 0;
    signal_.compare_exchange_strong(none, signal);
    count_.fetch_add(1);
  }
  bool Requested() const { return count_.load() > 0; }
  int Count() const { return count_.load(); }
  int Signal() const { return signal_.load(); }

 private:
  std::atomic<int> count_{0};
  std::atomic<int> signal_{0};
};

}  // namespace vfd
