// A 60 KiB update (a 64 KiB image: 0x1000 to 0xFFFF) through the programming thread's body on
// the simulated boot loader at 115200 with the realistic wire pace, beside its floor:
//   the prescribed waits: 20 ms before each flash-ID, erase, program and read request, and
//     the 60 ms drain before each program request;
//   one answer latency per round trip (every answer, every go-ahead byte);
//   one character time (10 bits at 115200) per byte either way: the display answers only once
//     a request is in, and every wait starts once the bytes before it have left the line.
// In the same run, the same traffic by plain descriptor calls (bare_exchange.h) against a
// fresh simulated boot loader: the update against it is the program's own cost (target
// <= 1.02), shown per round trip; the bare exchange against the floor is the machine's
// wake-up latency, which the load average beside it explains.
// Then MakeContainerBytes and ContainerImage on a 64 KiB image, progress reporting included
// (target < 50 ms each).
#include "bench/firmware_bench.h"

#include <stdlib.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bare_exchange.h"
#include "bench/measure.h"
#include "device/serial_port.h"
#include "firmware/embed_flash.h"
#include "firmware/firmware_image.h"
#include "firmware/flash_programming.h"
#include "platform/posix_link_port.h"
#include "platform/sleeper.h"
#include "sim/pty_display.h"

namespace vfd::bench {
namespace {

using Clock = std::chrono::steady_clock;
using Traffic = UpdateTraffic;

constexpr int kLatencyMs = 1;
constexpr double kCharMs = 10 * 1000.0 / 115200;
constexpr size_t kImageBytes = 0x10000;
constexpr double kTargetRatio = 1.05;
constexpr double kTargetOverBare = 1.02;
constexpr double kTargetCpuShare = 0.10;
constexpr double kTargetContainerMs = 50;
constexpr char kBenchVersion[] = "7QXWT-BENCH-00001";  // 17 characters

constexpr double kFloorMs = Traffic::kRequestWaits * kRequestWaitMs +
                            Traffic::kChunks * Traffic::kDrainWaitMs +
                            Traffic::kRoundTrips * kLatencyMs +
                            (Traffic::kHostBytes + Traffic::kAnswerBytes) * kCharMs;

class NoNotifications final : public WorkerNotifications {
 public:
  void Notify(int, float) override {}
};

std::vector<uint8_t> BenchImage() {
  std::vector<uint8_t> image(kImageBytes);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
  const std::string record = std::string("PN:") + kBenchVersion;
  std::copy(record.begin(), record.end(), image.begin() + 0x1100);
  image.back() = 0xFF;
  return image;
}

template <typename F>
double TimeMs(F&& f) {
  const Clock::time_point start = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The simulated boot loader, paced as a real line, on a pty of its own.
std::unique_ptr<sim::PtyDisplay> StartBootLoader() {
  sim::DisplayState state;
  state.bootMode = true;
  auto display =
      std::make_unique<sim::PtyDisplay>(state, sim::PtyDisplayOptions{.wirePace = true,
                                                                      .latencyMs = kLatencyMs});
  std::string error;
  if (!display->Start(&error)) {
    std::fprintf(stderr, "vfdbench: cannot start the simulated display: %s\n", error.c_str());
    return nullptr;
  }
  return display;
}

struct UpdateRun {
  double wallMs = 0;
  double cpuMs = 0;         // the programming thread's
  double displayCpuMs = 0;  // the rest of the process: the display's thread
};

std::optional<UpdateRun> TimeUpdate(const std::vector<uint8_t>& image) {
  const std::unique_ptr<sim::PtyDisplay> display = StartBootLoader();
  if (!display) return std::nullopt;
  const std::string path = "/tmp/vfdbench-" + std::to_string(::getpid()) + ".bin";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
  }
  PosixLinkPort port;
  SystemSleeper sleeper;
  DeviceLink link(port, sleeper);
  SerialPort serial(link);
  serial.SetPortName(display->PortName());
  TEmbedFlash flash(serial, sleeper);
  NoNotifications notes;
  std::atomic<bool> stop{false};
  if (!serial.Open()) return std::nullopt;

  UpdateRun run;
  const double processBefore = CpuMs(RUSAGE_SELF);
  const double cpuBefore = CpuMs(RUSAGE_THREAD);
  run.wallMs = TimeMs([&] { RunProgramming(flash, path, notes, stop); });
  run.cpuMs = CpuMs(RUSAGE_THREAD) - cpuBefore;
  run.displayCpuMs = CpuMs(RUSAGE_SELF) - processBefore - run.cpuMs;
  serial.Close();
  std::remove(path.c_str());
  if (flash.errorCode != kFlashOk) {
    std::fprintf(stderr, "vfdbench: the update failed with code %d\n", flash.errorCode);
    return std::nullopt;
  }
  return run;
}

std::optional<UpdateRun> TimeBareExchange(const std::vector<uint8_t>& image) {
  const std::unique_ptr<sim::PtyDisplay> display = StartBootLoader();
  if (!display) return std::nullopt;
  bool ok = false;
  UpdateRun run;
  const double cpuBefore = CpuMs(RUSAGE_THREAD);
  run.wallMs = TimeMs([&] { ok = RunBareUpdate(display->PortName(), image); });
  run.cpuMs = CpuMs(RUSAGE_THREAD) - cpuBefore;
  if (!ok) return std::nullopt;
  return run;
}

// The bare exchange and the update run in pairs, one right after the other so that both see
// the same load, each first in every other pair; the medians are compared.
bool BenchUpdate(const std::vector<uint8_t>& image, int runs) {
  std::vector<UpdateRun> bares;
  std::vector<UpdateRun> updates;
  for (int run = 0; run < runs; ++run) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool bareTurn = (run + turn) % 2 == 0;
      const std::optional<UpdateRun> r = bareTurn ? TimeBareExchange(image) : TimeUpdate(image);
      if (!r) return false;
      (bareTurn ? bares : updates).push_back(*r);
    }
  }
  double load[3] = {};
  char loadText[48] = "unknown";
  if (getloadavg(load, 3) == 3)
    std::snprintf(loadText, sizeof loadText, "%.2f %.2f %.2f", load[0], load[1], load[2]);
  const auto byWall = [](const UpdateRun& a, const UpdateRun& b) { return a.wallMs < b.wallMs; };
  std::sort(bares.begin(), bares.end(), byWall);
  std::sort(updates.begin(), updates.end(), byWall);
  const UpdateRun& bare = bares[bares.size() / 2];
  const double bareMs = bare.wallMs;
  const UpdateRun& update = updates[updates.size() / 2];
  const double ratio = update.wallMs / kFloorMs;
  const double overBare = update.wallMs / bareMs;
  std::printf("%-15s %10.1f %10.1f %7.3f %8.1f %6.2f   %dx20 waits, %dx%d drains, %d round trips "
              "x %d ms, %.0f + %.0f bytes x %.4f ms (the display's thread: %.0f ms cpu)\n",
              "Update 60 KiB", update.wallMs, kFloorMs, ratio, update.cpuMs,
              100.0 * update.cpuMs / update.wallMs, Traffic::kRequestWaits, Traffic::kChunks,
              Traffic::kDrainWaitMs, Traffic::kRoundTrips, kLatencyMs, Traffic::kHostBytes,
              Traffic::kAnswerBytes, kCharMs, update.displayCpuMs);
  std::printf("%-15s %10.1f %10.1f %7.3f %8.1f %6.2f   the same traffic by plain descriptor "
              "calls\n",
              "Bare exchange", bareMs, kFloorMs, bareMs / kFloorMs, bare.cpuMs,
              100.0 * bare.cpuMs / bareMs);
  std::printf("update / bare exchange: %.3f (target <= %.2f), the program's own cost %.1f us per "
              "round trip; medians of %d pairs; load average %s\n",
              overBare, kTargetOverBare, 1000.0 * (update.wallMs - bareMs) / Traffic::kRoundTrips,
              runs, loadText);
  return ratio <= kTargetRatio && overBare <= kTargetOverBare &&
         update.cpuMs <= kTargetCpuShare * update.wallMs;
}

bool BenchContainer(const std::vector<uint8_t>& image, int runs) {
  std::vector<double> make;
  std::vector<double> read;
  int reports = 0;
  const ScrambleProgress progress = [&](float) { ++reports; };
  for (int run = 0; run < runs; ++run) {
    std::optional<std::vector<uint8_t>> container;
    make.push_back(TimeMs([&] { container = MakeContainerBytes(image, kBenchVersion, progress); }));
    if (!container) return false;
    std::optional<std::vector<uint8_t>> back;
    read.push_back(TimeMs([&] { back = ContainerImage(*container, progress); }));
    if (!back || *back != image) return false;
  }
  std::sort(make.begin(), make.end());
  std::sort(read.begin(), read.end());
  const double makeMs = make[make.size() / 2];
  const double readMs = read[read.size() / 2];
  std::printf("%-15s %10.2f %21s target < %.0f ms (progress every tenth byte)\n",
              "MakeContainer", makeMs, "", kTargetContainerMs);
  std::printf("%-15s %10.2f %21s target < %.0f ms\n", "ContainerImage", readMs, "",
              kTargetContainerMs);
  return reports > 0 && makeMs < kTargetContainerMs && readMs < kTargetContainerMs;
}

}  // namespace

bool RunFirmwareBench(int runs) {
  std::printf("firmware: boot loader at 115200, wire pace on, latency %d ms; --runs pairs of the "
              "bare exchange and the update; targets ratio <= %.2f, cpu < %.0f%%\n",
              kLatencyMs, kTargetRatio, 100 * kTargetCpuShare);
  const std::vector<uint8_t> image = BenchImage();
  const bool update = BenchUpdate(image, runs);
  const bool container = BenchContainer(image, runs);
  std::printf("firmware targets: %s\n", update && container ? "met" : "NOT met");
  return update && container;
}

}  // namespace vfd::bench
