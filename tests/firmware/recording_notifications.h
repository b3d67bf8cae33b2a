// SPDX-License-Identifier: GPL-3.0-or-later
// Notifications as the window would get them, in order; the end of an update can be waited for.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "device/link_events.h"
#include "firmware/update_notify.h"

namespace vfd::test {

struct Note {
  int code;
  float fraction;
};

class RecordingNotifications final : public WorkerNotifications {
 public:
  void Notify(int code, float fraction) override {
    std::lock_guard lock(mutex_);
    notes_.push_back({code, fraction});
    changed_.notify_all();
  }
  bool WaitForEnd(std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
      return !notes_.empty() && notes_.back().code == kNotifyUpdateEnd;
    });
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    notes_.clear();
  }
  std::vector<Note> Notes() const {
    std::lock_guard lock(mutex_);
    return notes_;
  }
  // The codes in order, without the decoding progress (15), which comes every tenth byte.
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const Note& n : Notes()) {
      if (n.code != kNotifyDecoding) codes.push_back(n.code);
    }
    return codes;
  }
  std::vector<float> FractionsOf(int code) const {
    std::vector<float> f;
    for (const Note& n : Notes()) {
      if (n.code == code) f.push_back(n.fraction);
    }
    return f;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Note> notes_;
};

}  // namespace vfd::test
