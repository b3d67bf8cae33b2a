// Timing one run of an operation: its wall time and the process's CPU time over the same span
// (getrusage, the simulated display's thread included), and the median of several runs.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace vfd::bench {

// The CPU time of the process (RUSAGE_SELF) or of the calling thread (RUSAGE_THREAD).
inline double CpuMs(int who = RUSAGE_SELF) {
  rusage usage{};
  getrusage(who, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Sample {
  double wallMs;
  double cpuMs;
  double wireMs = 0;  // the program's own frames on the wire, where counted
};

// Runs run once; *ok becomes false when it fails (and stays false).
inline Sample Measure(const std::function<bool()>& run, bool* ok) {
  const double cpuBefore = CpuMs();
  const auto start = std::chrono::steady_clock::now();
  *ok = run() && *ok;
  const double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return {wallMs, CpuMs() - cpuBefore};
}

// The sample of median wall time.
inline Sample Median(std::vector<Sample> samples) {
  std::sort(samples.begin(), samples.end(),
            [](const Sample& a, const Sample& b) { return a.wallMs < b.wallMs; });
  return samples[samples.size() / 2];
}

}  // namespace vfd::bench
