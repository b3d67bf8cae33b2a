// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/notification_queue.h"

#include <utility>

namespace vfd {

void NotificationQueue::SetWake(std::function<void()> wake) {
  std::lock_guard<std::mutex> lock(mutex_);
  wake_ = std::move(wake);
}

// The wake callback is copied under the lock but called after it is released, so the callback may
// itself call TakeAll without deadlocking.
void NotificationQueue::Notify(int code, float fraction) {
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back({code, fraction});
    wake = wake_;
  }
  arrived_.notify_one();
  if (wake) wake();
}

// The predicate covers spurious wake-ups and a notification that was queued before the wait began;
// the front is popped under the same lock.
std::optional<Notification> NotificationQueue::WaitNext(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!arrived_.wait_for(lock, timeout, [this] { return !queued_.empty(); })) return std::nullopt;
  const Notification next = queued_.front();
  queued_.pop_front();
  return next;
}

// Copying and clearing under one lock means a concurrent Notify lands either in this batch or in
// the next.
std::vector<Notification> NotificationQueue::TakeAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Notification> all(queued_.begin(), queued_.end());
  queued_.clear();
  return all;
}

}  // namespace vfd
