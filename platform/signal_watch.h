// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT, SIGTERM and SIGHUP of a run without a screen, taken on a thread of their own
// (signalfd), so that nothing runs in a signal handler: the watcher calls onSignal there with
// the signal's number, one signal after the other. The signals are blocked in every thread
// made after the watcher, so make it before any other thread.
#pragma once

#include <functional>
#include <thread>

namespace vfd {

class SignalWatch {
 public:
  explicit SignalWatch(std::function<void(int signal)> onSignal);
  // Stops the watching thread; the signals stay blocked (the run is ending).
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The watcher could not be set up: the signals keep their default action.
  bool Watching() const { return thread_.joinable(); }

 private:
  void Watch();

  std::function<void(int)> onSignal_;
  int signalFd_ = -1;
  int stopFd_ = -1;  // an eventfd: written once to end the thread
  std::thread thread_;
};

// "SIGINT", "SIGTERM", "SIGHUP"; "signal N" for others.
const char* SignalName(int signal);

}  // namespace vfd
