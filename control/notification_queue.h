// SPDX-License-Identifier: GPL-3.0-or-later
// An ordered queue of a worker thread's notifications (a code and a fraction) for one
// receiving thread. The worker's Notify never waits for the receiver; the receiver either
// blocks until the next notification arrives (a run without a window) or is woken through a
// callback and takes what has arrived (the window, which posts itself a call). Either way the
// notifications come out in the order they were made.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "device/link_events.h"

namespace vfd {

struct Notification {
  int code = 0;
  float fraction = 0.0f;
};

class NotificationQueue final : public WorkerNotifications {
 public:
  // Called on the worker thread after each notification was queued (may be empty). It must
  // not block: it only tells the receiver to come and take.
  void SetWake(std::function<void()> wake);

  void Notify(int code, float fraction) override;

  // The oldest notification, waiting for one up to timeout; nothing when none came in time.
  std::optional<Notification> WaitNext(std::chrono::milliseconds timeout);
  // Every notification queued so far, oldest first; never waits.
  std::vector<Notification> TakeAll();

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Notification> queued_;
  std::function<void()> wake_;
};

}  // namespace vfd
