// vfdbench: how close the display link comes to the time its protocol prescribes.
//
// Starts the simulated display on a pseudo-terminal in-process, with the realistic wire pace
// (an answer latency, then one character time per byte at the display's baud rate), set to
// 38400 baud: the 19th line setting that the probe tries. Then measures, each --runs times:
//   ProbePort      finding that display (boot-loader probe, 18 silent settings, the answer)
//   ReadSettings   the five query steps
//   WriteSettings  the eight settings frames (the display keeps its line settings)
// and prints the median wall time of each beside its floor: the prescribed sleeps, the waits
// the read time-outs impose, and the part of the display's answer that does not fit in the
// sleep before the read. The ratio wall / floor should stay at or below 1.05. The process's
// CPU time over the same span (getrusage, the display's thread included) shows that the
// waits block instead of spinning.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/firmware_bench.h"
#include "device/device_config.h"
#include "device/device_link.h"
#include "device/pauses.h"
#include "device/scan.h"
#include "device/settings_exchange.h"
#include "platform/posix_link_port.h"
#include "platform/sleeper.h"
#include "sim/pty_display.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultRuns = 3;
constexpr int kLatencyMs = 5;
constexpr double kTargetRatio = 1.05;

// What the protocol prescribes: the pauses the exchanges keep.
constexpr double kBootProbeWaitMs = vfd::kPauses.bootProbeMs;
constexpr double kProbeAnswerWaitMs = vfd::kPauses.identityMs;
constexpr double kReadStepSleepMs = vfd::kPauses.readStepMs;
constexpr double kWriteStepSleepMs = vfd::kPauses.writeStepMs;
constexpr int kReadSteps = 5;           // variant, settings, message, defaults, clear
constexpr int kWriteSleeps = 9;         // one before the first frame, one after each of eight
constexpr int kSilentProbeAttempts = 18;  // 4800, 9600, 19200 x 3 parities x 2 data bits
// Probing time-outs: a silent read of n bytes ends after multiplier x n + constant; an answer
// shorter than asked ends one interval after its last byte.
constexpr double kProbeIntervalMs = vfd::kProbeTimeouts.readIntervalMs;
constexpr double ProbeSilentReadMs(int n) {
  return double(vfd::kProbeTimeouts.readMultiplierMs) * n + vfd::kProbeTimeouts.readConstantMs;
}
constexpr int kIdentityReplyBytes = 20;
constexpr int kBitsPerCharacter = 10;
constexpr double kBaud = 38400;

// Time of an answer of n bytes beyond the sleep that precedes its read.
double AnswerBeyondSleepMs(int n, double sleepMs) {
  const double answerMs = kLatencyMs + n * kBitsPerCharacter * 1000.0 / kBaud;
  return std::max(0.0, answerMs - sleepMs);
}

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Sample {
  double wallMs;
  double cpuMs;
};

Sample Measure(const std::function<bool()>& run, bool* ok) {
  const double cpuBefore = CpuMs();
  const Clock::time_point start = Clock::now();
  *ok = run() && *ok;
  const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return {wallMs, CpuMs() - cpuBefore};
}

Sample Median(std::vector<Sample> samples) {
  std::sort(samples.begin(), samples.end(),
            [](const Sample& a, const Sample& b) { return a.wallMs < b.wallMs; });
  return samples[samples.size() / 2];
}

struct Row {
  const char* name;
  double floorMs;
  const char* floorText;
  std::vector<Sample> samples;
};

bool Print(const std::vector<Row>& rows, int runs) {
  bool withinTarget = true;
  std::printf("%-15s %10s %10s %7s %8s %6s   floor\n", "operation", "wall ms", "floor ms", "ratio",
              "cpu ms", "cpu %");
  for (const Row& row : rows) {
    const Sample m = Median(row.samples);
    const double ratio = m.wallMs / row.floorMs;
    withinTarget = withinTarget && ratio <= kTargetRatio;
    std::printf("%-15s %10.1f %10.1f %7.3f %8.1f %6.2f   %s\n", row.name, m.wallMs, row.floorMs,
                ratio, m.cpuMs, 100.0 * m.cpuMs / m.wallMs, row.floorText);
  }
  std::printf("median of %d runs; target ratio <= %.2f: %s\n", runs, kTargetRatio,
              withinTarget ? "met" : "NOT met");
  return withinTarget;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = kDefaultRuns;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--runs N]   (N >= 1, default %d)\n", argv[0], kDefaultRuns);
      return 2;
    }
  }

  vfd::sim::DisplayState state;
  state.settings.baudCode = vfd::sim::kBaud38400;
  vfd::sim::PtyDisplay display(state, {.wirePace = true, .latencyMs = kLatencyMs});
  std::string error;
  if (!display.Start(&error)) {
    std::fprintf(stderr, "vfdbench: cannot start the simulated display: %s\n", error.c_str());
    return 1;
  }
  std::printf("vfdbench: simulated display on %s at 38400 baud, wire pace on, latency %d ms\n",
              display.PortName().c_str(), kLatencyMs);

  vfd::PosixLinkPort port;
  vfd::SystemSleeper sleeper;
  vfd::DeviceLink link(port, sleeper);
  vfd::DeviceConfig config{};
  bool ok = true;

  const double identityBytes = static_cast<double>(std::string("PN:" + state.firmwareText).size());
  const double probeFloor =
      kBootProbeWaitMs + ProbeSilentReadMs(1) +
      kSilentProbeAttempts * (kProbeAnswerWaitMs + ProbeSilentReadMs(kIdentityReplyBytes)) +
      kProbeAnswerWaitMs + AnswerBeyondSleepMs(static_cast<int>(identityBytes), kProbeAnswerWaitMs) +
      (identityBytes < kIdentityReplyBytes ? kProbeIntervalMs : 0);
  const double readFloor = kReadSteps * kReadStepSleepMs +
                           AnswerBeyondSleepMs(20, kReadStepSleepMs);  // longest answer
  const double writeFloor = kWriteSleeps * kWriteStepSleepMs;

  std::vector<Row> rows = {
      {"ProbePort", probeFloor, "150+5 boot, 18x(200+62) silent, 200+3 answer", {}},
      {"ReadSettings", readFloor, "5x100 sleeps; answers arrive within them", {}},
      {"WriteSettings", writeFloor, "9x200 sleeps", {}},
  };
  for (int run = 0; run < runs && ok; ++run) {
    rows[0].samples.push_back(Measure(
        [&] { return vfd::ProbePort(link, display.PortName()).Ok(); },
        &ok));
    rows[1].samples.push_back(
        Measure([&] { return vfd::ReadSettings(link, config) == vfd::SUCCESS; }, &ok));
    rows[2].samples.push_back(Measure(
        [&] {
          return vfd::WriteSettings(link, config) == vfd::SUCCESS && link.IsOpen();
        },
        &ok));
    link.Close();
  }
  if (!ok) {
    std::fprintf(stderr, "vfdbench: an exchange with the simulated display failed\n");
    return 1;
  }
  const bool linkMet = Print(rows, runs);
  return vfd::bench::RunFirmwareBench(runs) && linkMet ? 0 : 1;
}
