// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/signal_watch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <utility>

namespace vfd {

namespace {

sigset_t WatchedSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

// Any other number gives the fixed text "a signal".
const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

SignalWatch::SignalWatch(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
  const sigset_t set = WatchedSignals();
  signalFd_ = signalfd(-1, &set, SFD_CLOEXEC);
  stopFd_ = eventfd(0, EFD_CLOEXEC);
  // When either descriptor failed, nothing is blocked and no thread starts, so Watching() is
  // false; the destructor still closes whichever descriptor did open.
  if (signalFd_ < 0 || stopFd_ < 0) return;  // default actions stay: the run still ends
  // Blocked before the thread starts, so the thread inherits the mask too; an unblocked thread
  // could otherwise take a signal sent to the process with its default action.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  thread_ = std::thread([this] { Watch(); });
}

SignalWatch::~SignalWatch() {
  if (thread_.joinable()) {
    // The three signals watched; the constructor blocks exactly these and reads them from one
    // signalfd.
    const uint64_t one = 1;
    // Retries only on EINTR; the counter's nonzero value makes the stop descriptor readable, which
    // ends Watch's poll before the join.
    while (write(stopFd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  if (signalFd_ >= 0) close(signalFd_);
  if (stopFd_ >= 0) close(stopFd_);
}

void SignalWatch::Watch() {
  pollfd fds[] = {{signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The stop descriptor is checked first: once it is readable, a signal still pending is left
    // unread and onSignal is not called.
    if (fds[1].revents != 0) return;
    signalfd_siginfo info{};
    // A short read calls nothing and the loop polls again.
    if (read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
      onSignal_(static_cast<int>(info.ssi_signo));
  }
}

}  // namespace vfd
