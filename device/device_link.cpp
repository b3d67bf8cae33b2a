// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/device_link.h"

#include <utility>

namespace vfd {

// The source is left empty so that only one loan returns the line.
LinkLoan::LinkLoan(LinkLoan&& other) noexcept : link_(std::exchange(other.link_, nullptr)) {}

LinkLoan& LinkLoan::operator=(LinkLoan&& other) noexcept {
  if (this != &other) {
    // The loan held before is ended first, so assigning an empty loan is what gives a line back.
    if (link_) link_->Return();
    link_ = std::exchange(other.link_, nullptr);
  }
  return *this;
}

LinkLoan::~LinkLoan() {
  if (link_) link_->Return();
}

DeviceLink::~DeviceLink() { Close(); }

bool DeviceLink::Open(const std::string& portName, OpenFailure* why) {
  // A failed open leaves no line held, because the old one is already closed.
  Close();
  const LinkHandle h = port.Open(portName, why);
  if (h == kInvalidLink) return false;
  Take(h);
  return true;
}

void DeviceLink::Take(LinkHandle handle) {
  // Close takes the mutex itself, so it runs before the lock is held here.
  Close();
  std::lock_guard<std::mutex> lock(mutex_);
  handle_ = handle;
}

void DeviceLink::Close() {
  LinkHandle closing = kInvalidLink;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing = std::exchange(handle_, kInvalidLink);
  }
  // The port is closed outside the lock; a second Close finds kInvalidLink and does nothing.
  if (closing != kInvalidLink) port.Close(closing);
}

LinkHandle DeviceLink::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The line stays open, and the lent flag is left as it was.
  return std::exchange(handle_, kInvalidLink);
}

bool DeviceLink::IsOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handle_ != kInvalidLink;
}

bool DeviceLink::Available() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handle_ != kInvalidLink && !lent_;
}

LinkHandle DeviceLink::Handle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handle_;
}

LinkLoan DeviceLink::Lend() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (handle_ == kInvalidLink || lent_) return LinkLoan();
  // Check and mark happen under one lock, so of two threads asking at once only one gets a loan.
  lent_ = true;
  return LinkLoan(this);
}

void DeviceLink::GiveBack(LinkLoan loan) {
  // Move-assigning an empty loan runs Return on the held link; giving back an empty loan changes
  // nothing.
  loan = LinkLoan();  // ending the loan returns the line to the window side
}

bool DeviceLink::Lent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lent_;
}

void DeviceLink::Return() {
  std::lock_guard<std::mutex> lock(mutex_);
  lent_ = false;
}

}  // namespace vfd
