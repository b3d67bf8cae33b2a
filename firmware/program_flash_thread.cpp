// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/program_flash_thread.h"

#include "firmware/flash_programming.h"
#include "firmware/update_notify.h"

namespace vfd {

// The thread is started in the body, after every member it reads has been set, and workingCopy is
// moved into Execute's argument.
TProgramFlashThread::TProgramFlashThread(TFlashDevice& device, std::string workingCopy,
                                         WorkerNotifications& notify, DeviceLink& link,
                                         LinkLoan loan)
    : device_(device), notify_(notify), link_(link), loan_(std::move(loan)) {
  thread_ = std::thread(&TProgramFlashThread::Execute, this, std::move(workingCopy));
}

TProgramFlashThread::~TProgramFlashThread() {
  Terminate();
  Wait();
}

void TProgramFlashThread::Wait() {
  // Joining from the programming thread itself would throw, so Wait only joins from other threads.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TProgramFlashThread::Execute(std::string workingCopy) {
  result_ = RunProgramming(device_, workingCopy, notify_, stop_);
  // The loan goes back before ended_ and notification 16, so the end handling finds the line
  // already returned.
  link_.GiveBack(std::move(loan_));
  ended_ = true;
  notify_.Notify(kNotifyUpdateEnd, 1.0f);
}

}  // namespace vfd
