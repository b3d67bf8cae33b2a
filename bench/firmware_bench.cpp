// A 60 KiB update (a 64 KiB image: 0x1000 to 0xFFFF) through the programming thread's body on
// the simulated boot loader at 115200 with the realistic wire pace, beside its floor:
//   the prescribed waits: 20 ms before each flash-ID, erase, program and read request, and
//     the 60 ms drain before each program request;
//   one answer latency per round trip (every answer, every go-ahead byte);
//   one character time (10 bits at 115200) per answer byte.
// The simulated line paces the display's answers only; a real line also carries the
// program's own bytes, printed beside the floor as what a real line adds.
// Then MakeContainerBytes and ContainerImage on a 64 KiB image, progress reporting included
// (target < 50 ms each).
#include "bench/firmware_bench.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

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

constexpr int kLatencyMs = 1;
constexpr double kCharMs = 10 * 1000.0 / 115200;
constexpr size_t kImageBytes = 0x10000;
constexpr double kTargetRatio = 1.05;
constexpr double kTargetCpuShare = 0.10;
constexpr double kTargetContainerMs = 50;
constexpr char kBenchVersion[] = "7QXWT-BENCH-00001";  // 17 characters

// What the update sends and receives for a 64 KiB image.
constexpr int kChunks = 15;                  // 0x1000 .. 0xFFFF in 4 KiB
constexpr int kRequestWaits = 1 + 16 + kChunks + kChunks;  // flash ID, erases, programs, reads
constexpr int kGoAheads = kChunks * 512;     // 513 pieces per 4 KiB request
constexpr int kRoundTrips = 1 + 1 + 16 + kGoAheads + kChunks;
constexpr double kAnswerBytes = 1 + 2 + 16 * 3 + kGoAheads + kChunks * 4096.0;
constexpr double kHostBytes = 8 + 8 + 16 * 8 + kChunks * (8 + 4096.0 + 8);

class NoNotifications final : public WorkerNotifications {
 public:
  void Notify(int, float) override {}
};

double CpuMs(int who) {
  rusage usage{};
  getrusage(who, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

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

bool BenchUpdate(const std::vector<uint8_t>& image) {
  sim::DisplayState state;
  state.bootMode = true;
  sim::PtyDisplay display(state, {.wirePace = true, .latencyMs = kLatencyMs});
  std::string error;
  if (!display.Start(&error)) {
    std::fprintf(stderr, "vfdbench: cannot start the simulated display: %s\n", error.c_str());
    return false;
  }
  const std::string path = "/tmp/vfdbench-" + std::to_string(::getpid()) + ".bin";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
  }
  PosixLinkPort port;
  SystemSleeper sleeper;
  DeviceLink link(port, sleeper);
  SerialPort serial(link);
  serial.SetPortName(display.PortName());
  TEmbedFlash flash(serial, sleeper);
  NoNotifications notes;
  std::atomic<bool> stop{false};
  if (!serial.Open()) return false;

  const double processBefore = CpuMs(RUSAGE_SELF);
  const double cpuBefore = CpuMs(RUSAGE_THREAD);
  const double wall = TimeMs([&] { RunProgramming(flash, path, notes, stop); });
  const double cpu = CpuMs(RUSAGE_THREAD) - cpuBefore;
  const double displayCpu = CpuMs(RUSAGE_SELF) - processBefore - cpu;
  serial.Close();
  std::remove(path.c_str());
  if (flash.errorCode != kFlashOk) {
    std::fprintf(stderr, "vfdbench: the update failed with code %d\n", flash.errorCode);
    return false;
  }
  const double floor = kRequestWaits * kRequestWaitMs + kChunks * 60.0 +
                       kRoundTrips * kLatencyMs + (kHostBytes + kAnswerBytes) * kCharMs;
  const double ratio = wall / floor;
  std::printf("%-15s %10.1f %10.1f %7.3f %8.1f %6.2f   %dx20 waits, 15x60 drains, %d round trips "
              "x %d ms, %.0f + %.0f bytes x %.3f ms (the display's thread: %.0f ms cpu)\n",
              "Update 60 KiB", wall, floor, ratio, cpu, 100.0 * cpu / wall, kRequestWaits,
              kRoundTrips, kLatencyMs, kHostBytes, kAnswerBytes, kCharMs, displayCpu);
  return ratio <= kTargetRatio && cpu <= kTargetCpuShare * wall;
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
  std::printf("firmware: boot loader at 115200, wire pace on, latency %d ms; the update runs once; "
              "targets ratio <= %.2f, cpu < %.0f%%\n",
              kLatencyMs, kTargetRatio, 100 * kTargetCpuShare);
  const std::vector<uint8_t> image = BenchImage();
  const bool update = BenchUpdate(image);
  const bool container = BenchContainer(image, runs);
  std::printf("firmware targets: %s\n", update && container ? "met" : "NOT met");
  return update && container;
}

}  // namespace vfd::bench
