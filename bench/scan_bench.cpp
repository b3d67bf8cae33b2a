// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/scan_bench.h"

#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "device/device_config.h"
#include "device/device_link.h"
#include "device/scan.h"
#include "platform/port_list.h"
#include "platform/posix_link_port.h"
#include "platform/sleeper.h"
#include "sim/pty_display.h"

namespace vfd::bench {
namespace {

constexpr size_t kPorts = 8;
// The scan of eight ports with the display on the last should take no longer than this
// many times the probe of one port without a display.
constexpr double kTargetRatio = 1.3;
constexpr int kLatencyMs = 5;

}  // namespace

bool RunScanBench(int runs) {
  // Seven silent displays (they hear, and answer nothing) and one at 38400, the 19th setting
  // of the probe, all at the wire pace.
  std::vector<std::unique_ptr<sim::PtyDisplay>> displays;
  std::vector<std::string> names;
  for (size_t i = 0; i < kPorts; ++i) {
    sim::DisplayState state;
    state.settings.baudCode = sim::kBaud38400;
    sim::Faults faults;
    faults.silent = i + 1 < kPorts;
    displays.push_back(std::make_unique<sim::PtyDisplay>(
        state, sim::PtyDisplayOptions{.wirePace = true, .latencyMs = kLatencyMs}, faults));
    std::string error;
    if (!displays.back()->Start(&error)) {
      std::fprintf(stderr, "vfdbench: cannot start a simulated display: %s\n", error.c_str());
      return false;
    }
    names.push_back(displays.back()->PortName());
  }

  // The scan lists these ports and no other (never the machine's own).
  std::string listed;
  for (const std::string& name : names) listed += (listed.empty() ? "" : ",") + name;
  setenv(kExtraPortsVariable, listed.c_str(), 1);
  setenv(kExtraPortsOnlyVariable, "1", 1);
  PosixLinkPort ports;
  SystemSleeper sleeper;
  DeviceLink link(ports, sleeper);
  DeviceConfig config{};
  bool ok = true;
  std::vector<Sample> oneSilent;
  std::vector<Sample> scans;
  for (int run = 0; run < runs && ok; ++run) {
    oneSilent.push_back(
        Measure([&] { return ProbePort(link, names.front()) == DEVICE_NOT_FOUND; }, &ok));
    std::string currentPort;
    scans.push_back(Measure(
        [&] {
          return AutoScan(link, currentPort, config, kPorts).Ok() && currentPort == names.back();
        },
        &ok));
    link.Close();
  }
  if (!ok) {
    std::fprintf(stderr, "vfdbench: the scan did not find the display on the last port\n");
    return false;
  }
  const Sample one = Median(oneSilent);
  const Sample all = Median(scans);
  const double ratio = all.wallMs / one.wallMs;
  std::printf("%-27s %10s %8s\n", "scan", "wall ms", "cpu ms");
  std::printf("%-27s %10.1f %8.1f\n", "1 port, no display (probe)", one.wallMs, one.cpuMs);
  std::printf("%-27s %10.1f %8.1f\n", "8 ports, display on last", all.wallMs, all.cpuMs);
  std::printf("median of %d runs; 8 ports / 1 port = %.3f, target <= %.2f: %s\n", runs, ratio,
              kTargetRatio, ratio <= kTargetRatio ? "met" : "NOT met");
  return ratio <= kTargetRatio;
}

}  // namespace vfd::bench
