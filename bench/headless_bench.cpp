// SPDX-License-Identifier: GPL-3.0-or-later
// A till's installer runs `vfdconfig --headless /p:PORT /q` to see that the display answers:
// its cost beyond the connect is starting the program, reading its texts and ending it. The
// connect alone is timed in this process on the same display (the same probe, settings read
// and clear, over the same paced wire); the process's wall time above it is the program's
// own. Its peak resident memory comes from the kernel's accounting of the waited-for child.
#include "bench/headless_bench.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/device_config.h"
#include "device/device_link.h"
#include "device/scan.h"
#include "platform/posix_link_port.h"
#include "platform/sleeper.h"
#include "sim/pty_display.h"

extern char** environ;

namespace vfd::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLatencyMs = 5;
constexpr double kOverheadTargetMs = 50;  // the program's own time above the connect
constexpr double kPeakTargetKb = 10 * 1024;

struct ProcessRun {
  bool ok = false;
  double wallMs = 0;
  long peakKb = 0;
};

// vfdconfig --headless /p:port /q with the display's port listed alone, no line memory, no
// display server; its output goes to /dev/null.
ProcessRun RunProgram(const char* path, const std::string& port, const std::string& folder) {
  const std::string portArg = "/p:" + port;
  std::vector<std::string> env = {"VFDCONFIG_PORTS=" + port, "VFDCONFIG_PORTS_ONLY=1",
                                  "VFDCONFIG_NO_MEMORY=1", "XDG_CACHE_HOME=" + folder,
                                  "XDG_STATE_HOME=" + folder, "PATH=/usr/bin:/bin"};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char* argv[] = {path, "--headless", portArg.c_str(), "/q", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  ProcessRun run;
  pid_t pid = -1;
  const Clock::time_point start = Clock::now();
  const int error = posix_spawn(&pid, path, &actions, nullptr, const_cast<char**>(argv),
                                envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  run.peakKb = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

bool RunHeadlessBench(const char* vfdconfigPath, int runs) {
  if (vfdconfigPath[0] == '\0') {
    std::printf("\nheadless /p:PORT /q: vfdconfig is not built here (VFD_WITH_QT off)\n");
    return true;
  }
  sim::DisplayState state;
  state.settings.baudCode = sim::kBaud4800;  // the first setting the probe tries
  sim::PtyDisplay display(state, {.wirePace = true, .latencyMs = kLatencyMs});
  std::string error;
  if (!display.Start(&error)) {
    std::fprintf(stderr, "vfdbench: cannot start the simulated display: %s\n", error.c_str());
    return false;
  }
  std::string folder = "/tmp/vfdbench.XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return false;

  PosixLinkPort port;
  SystemSleeper sleeper;
  DeviceLink link(port, sleeper);
  DeviceConfig config{};
  std::vector<double> connectMs, processMs;
  std::vector<long> peakKb;
  bool ok = true;
  for (int i = 0; i < runs && ok; ++i) {
    const Clock::time_point start = Clock::now();
    ok = Connect(link, display.PortName(), config).Ok();
    connectMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    link.Close();
    const ProcessRun run = RunProgram(vfdconfigPath, display.PortName(), folder);
    ok = ok && run.ok;
    processMs.push_back(run.wallMs);
    peakKb.push_back(run.peakKb);
  }
  std::string removeFolder = "rm -rf " + folder;
  if (std::system(removeFolder.c_str()) != 0) std::fprintf(stderr, "vfdbench: %s left\n", folder.c_str());
  if (!ok) {
    std::fprintf(stderr, "vfdbench: the headless connect failed\n");
    return false;
  }
  const double connect = Median(connectMs);
  const double process = Median(processMs);
  const double overhead = process - connect;
  const long peak = Median(peakKb);
  const bool met = overhead < kOverheadTargetMs && peak < kPeakTargetKb;
  std::printf("\n%-24s %10s %10s %10s %10s\n", "headless /p:PORT /q", "exec->exit", "connect",
              "above", "peak RSS");
  std::printf("%-24s %8.1f ms %7.1f ms %7.1f ms %7.1f MB\n", "median", process, connect, overhead,
              peak / 1024.0);
  std::printf("median of %d runs; targets above < %.0f ms, peak < %.0f MB: %s\n", runs,
              kOverheadTargetMs, kPeakTargetKb / 1024, met ? "met" : "NOT met");
  return met;
}

}  // namespace vfd::bench
