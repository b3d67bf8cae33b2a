// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/port_probes.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace vfd {

PortProbes::PortProbes(DeviceLink& link, const std::vector<std::string>& ports,
                       const Probe& probe)
    : probe_(probe), stopFrom_(ports.size()), slots_(ports.size()) {
  for (size_t i = 0; i < ports.size(); ++i) {
    slots_[i].port = ports[i];
    slots_[i].line = std::make_unique<DeviceLink>(link.port, link.sleeper);
    slots_[i].line->lineMemory = link.lineMemory;
  }
  // Every slot exists before the first thread starts: the threads only ever touch their own
  // slot's line, and the shared fields under mutex_. A port whose thread cannot be started
  // is probed by Await itself, on the caller's thread, when its turn comes.
  for (size_t i = 0; i < ports.size(); ++i) {
    try {
      slots_[i].thread = std::thread(&PortProbes::Run, this, i);
    } catch (const std::system_error&) {
      // No thread for this port (the system's limit): Await probes it.
    }
  }
}

PortProbes::~PortProbes() { StopFrom(0); }

void PortProbes::StopFrom(size_t first) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopFrom_ = std::min(stopFrom_, first);
  }
  for (size_t i = first; i < slots_.size(); ++i) {
    if (slots_[i].thread.joinable()) slots_[i].thread.join();
    slots_[i].line->Close();
  }
}

void PortProbes::Run(size_t i) {
  Outcome outcome = probe_(*slots_[i].line, slots_[i].port, [this, i] { return Stopped(i); });
  {
    std::lock_guard<std::mutex> lock(mutex_);
    slots_[i].outcome = std::move(outcome);
    slots_[i].ended = true;
  }
  ended_.notify_all();
}

bool PortProbes::Stopped(size_t i) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return i >= stopFrom_;
}

Outcome PortProbes::Await(size_t i) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!slots_[i].ended && !slots_[i].thread.joinable()) {
    lock.unlock();
    Run(i);
    lock.lock();
  }
  ended_.wait(lock, [this, i] { return slots_[i].ended; });
  return slots_[i].outcome;
}

void PortProbes::TakeFound(size_t i, DeviceLink& link) {
  // Nothing else goes on the wire while the scan talks to the display it found.
  StopFrom(i + 1);
  // The probe has ended (Await), so its line object is the scan's alone now.
  DeviceLink& found = *slots_[i].line;
  link.bootMode = found.bootMode;
  link.versionText = found.versionText;
  link.settingsText = found.settingsText;
  link.Take(found.Release());
}

}  // namespace vfd
