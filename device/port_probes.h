// SPDX-License-Identifier: GPL-3.0-or-later
// The probes of an auto-scan, all at once: one thread per port, each on its own line object
// over the shared link port, each trying the prescribed order of line settings (the same
// bytes as a probe of that port alone). The scan takes their results in list order (Await),
// so the display found on the first port of the list wins, as it would have one port after
// the other: a later port that found a display waits until every earlier probe has ended.
// A probe that can no longer win (a port before it has found the display) stops at its next
// step: before the boot-loader probe or before a line setting. Waiting is blocking: the scan
// sleeps on a condition variable until the probe it awaits has ended.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/device_link.h"
#include "device/outcome.h"

namespace vfd {

class PortProbes {
 public:
  // True once the probe calling it can no longer win; checked between steps.
  using StopCheck = std::function<bool()>;
  // One port's probe on its own line object: SUCCESS leaves the display's line in probeLink.
  using Probe = std::function<Outcome(DeviceLink& probeLink, const std::string& portName,
                                      const StopCheck& stopped)>;

  // Starts the probes of every port of the list at once. The probe lines share the link's
  // port, sleeper and line memory; the window's sinks stay with the link (its thread only).
  PortProbes(DeviceLink& link, const std::vector<std::string>& ports, const Probe& probe);
  // Stops every probe still running at its next step and waits for them; the lines that the
  // scan did not take are closed.
  ~PortProbes();
  PortProbes(const PortProbes&) = delete;
  PortProbes& operator=(const PortProbes&) = delete;

  // Blocks until the probe of port i has ended, and returns its outcome.
  Outcome Await(size_t i);

  // Port i found the display and every port before it came out empty: the probes after it
  // stop at their next step and their lines are closed (nothing else goes on the wire while
  // the scan talks to the display), then link takes over port i's line and what the display
  // said there.
  void TakeFound(size_t i, DeviceLink& link);

 private:
  struct Slot {
    std::string port;
    std::unique_ptr<DeviceLink> line;
    Outcome outcome;
    bool ended = false;
    std::thread thread;
  };

  void Run(size_t i);
  bool Stopped(size_t i) const;
  // Stops the probes from index first on, waits for them and closes their lines.
  void StopFrom(size_t first);

  const Probe probe_;
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  size_t stopFrom_;  // the probes of this index and after stop at their next step
  std::vector<Slot> slots_;
};

}  // namespace vfd
