// A manual-reset event: stays set until reset, wakes every waiter. The scan event of the
// connect function is one (the command line waits on it while the window keeps running), the
// end of a firmware programming run another.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vfd {

class ManualResetEvent {
 public:
  void Set() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      set_ = true;
    }
    changed_.notify_all();
  }
  void Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = false;
  }
  bool IsSet() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return set_;
  }
  // True when the event is set, at once or within timeoutMs.
  bool WaitFor(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return set_; });
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

}  // namespace vfd
