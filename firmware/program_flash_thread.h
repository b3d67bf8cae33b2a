// SPDX-License-Identifier: GPL-3.0-or-later
// The programming thread of one firmware update: runs the body (flash_programming.h) on its
// own thread on the line it borrowed from the device link, gives the line back, signals its
// end and, as its last act, sends notification 16. While it runs it alone uses the flash
// device and the line.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "device/device_link.h"
#include "device/link_events.h"
#include "device/outcome.h"
#include "firmware/flash_device.h"

namespace vfd {

class TProgramFlashThread {
 public:
  // Starts at once; the loan goes back to link before notification 16.
  TProgramFlashThread(TFlashDevice& device, std::string workingCopy, WorkerNotifications& notify,
                      DeviceLink& link, LinkLoan loan);
  // Asks the body to stop at its next stop check and waits for the thread.
  ~TProgramFlashThread();
  TProgramFlashThread(const TProgramFlashThread&) = delete;
  TProgramFlashThread& operator=(const TProgramFlashThread&) = delete;

  // The stop-request flag: the body ends with errorCode 15 at its next stop check.
  void Terminate() { stop_ = true; }
  // Waits until the thread has ended (it ends right after notification 16).
  void Wait();
  // The programming-end event: set before notification 16.
  bool Ended() const { return ended_.load(); }
  // How the body ended (RunProgramming's outcome); read it once Ended() or after Wait().
  const Outcome& Result() const { return result_; }

 private:
  void Execute(std::string workingCopy);

  TFlashDevice& device_;
  WorkerNotifications& notify_;
  DeviceLink& link_;
  LinkLoan loan_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ended_{false};
  Outcome result_;  // written by the thread before ended_ is set
  std::thread thread_;
};

}  // namespace vfd
