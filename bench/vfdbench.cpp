// vfdbench: how close the display link comes to the time its protocol prescribes.
//
// Starts the simulated display on a pseudo-terminal in-process, with the realistic wire pace
// (one character time per byte at the display's baud rate both ways, an answer starting a
// latency after the last byte of its request), set to 38400 baud: the 19th line setting that
// the probe tries. Then measures, each --runs times:
//   ProbePort      finding that display (boot-loader probe, 18 silent settings, the answer)
//   ReadSettings   the five query steps
//   WriteSettings  the eight settings frames (the display keeps its line settings)
//   WriteFont      the 224 user-defined characters, each acknowledged
//   ReadFont       the 224 glyph records and the flags
// then, as the program connects (Connect: probe, settings read, clear), with the line memory
// in a folder of its own:
//   Connect 1st    a display not known yet: the prescribed order (the time before the memory)
//   Connect 2nd    the same display again: its remembered setting first
//   /c off, /c     the command line's /c from 9600 to 38400: the pause after the import, the
//                  write, the read, and the reconnect, without the memory (the time before it)
//                  and with it (the reconnect tries the written setting first)
// and prints the median wall time of each beside its floor: the prescribed sleeps, the waits
// the read time-outs impose, the part of the display's answer that does not fit in the sleep
// before the read, and the wire time of the program's own frames (every pause starts once the
// frame before it has left the line; counted from what was written, wire_counting_port.h).
// The ratio wall / floor should stay at or below 1.05. The process's CPU time over the same
// span (getrusage, the display's thread included) shows that the waits block instead of
// spinning. Then the firmware update and the containers (firmware_bench.cpp; --firmware runs
// those alone), the auto-scan of eight ports with the display on the last (scan_bench.cpp;
// --scan runs it alone), and the program itself without a screen,
// `vfdconfig --headless /p:PORT /q` from exec to exit (headless_bench.cpp; --headless runs
// that alone).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/firmware_bench.h"
#include "bench/headless_bench.h"
#include "bench/measure.h"
#include "bench/scan_bench.h"
#include "bench/wire_counting_port.h"
#include "device/device_config.h"
#include "device/device_link.h"
#include "device/line_memory.h"
#include "device/pauses.h"
#include "device/scan.h"
#include "device/settings_exchange.h"
#include "font/font_table.h"
#include "font/font_transfer.h"
#include "platform/sleeper.h"
#include "sim/pty_display.h"

namespace {

using vfd::bench::Measure;
using vfd::bench::Median;
using vfd::bench::Sample;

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
constexpr double kClearSettleMs = vfd::kPauses.clearSettleMs;  // after a connect's clear frame
constexpr double kImportToWriteMs = 200;  // the command line's pause between import and write
// The targets: a known display connects in under a second, /c to 38400 in 3.5 s.
constexpr double kKnownConnectTargetMs = 1000;
constexpr double kReconfigureTargetMs = 3500;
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

// One run, with the wire time of the program's frames over it.
Sample MeasureOnLine(vfd::bench::WireCountingPort& port, const std::function<bool()>& run,
                     bool* ok) {
  port.TakeWireMs();
  Sample sample = Measure(run, ok);
  sample.wireMs = port.TakeWireMs();
  return sample;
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
    const double floorMs = row.floorMs + m.wireMs;
    const double ratio = m.wallMs / floorMs;
    withinTarget = withinTarget && ratio <= kTargetRatio;
    std::printf("%-15s %10.1f %10.1f %7.3f %8.1f %6.2f   %s; %.1f frames on the wire\n", row.name,
                m.wallMs, floorMs, ratio, m.cpuMs, 100.0 * m.cpuMs / m.wallMs, row.floorText,
                m.wireMs);
  }
  std::printf("median of %d runs; target ratio <= %.2f: %s\n", runs, kTargetRatio,
              withinTarget ? "met" : "NOT met");
  return withinTarget;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = kDefaultRuns;
  bool firmwareOnly = false;
  bool scanOnly = false;
  bool headlessOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--firmware") == 0) {
      firmwareOnly = true;
    } else if (std::strcmp(argv[i], "--scan") == 0) {
      scanOnly = true;
    } else if (std::strcmp(argv[i], "--headless") == 0) {
      headlessOnly = true;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--runs N] [--firmware | --scan | --headless]   (N >= 1, default "
                   "%d; --firmware: the firmware update and containers only; --scan: the "
                   "auto-scan of eight ports only; --headless: the program's headless run only)\n",
                   argv[0], kDefaultRuns);
      return 2;
    }
  }
  if (firmwareOnly) return vfd::bench::RunFirmwareBench(runs) ? 0 : 1;
  if (scanOnly) return vfd::bench::RunScanBench(runs) ? 0 : 1;
  if (headlessOnly) return vfd::bench::RunHeadlessBench(VFDCONFIG_PATH, runs) ? 0 : 1;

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

  vfd::bench::WireCountingPort port;
  vfd::SystemSleeper sleeper;
  vfd::DeviceLink link(port, sleeper);
  vfd::DeviceConfig config{};
  bool ok = true;

  const double identityBytes = static_cast<double>(std::string("PN:" + state.firmwareText).size());
  const auto probeFloor = [&](int silentAttempts) {
    return kBootProbeWaitMs + ProbeSilentReadMs(1) +
           silentAttempts * (kProbeAnswerWaitMs + ProbeSilentReadMs(kIdentityReplyBytes)) +
           kProbeAnswerWaitMs +
           AnswerBeyondSleepMs(static_cast<int>(identityBytes), kProbeAnswerWaitMs) +
           (identityBytes < kIdentityReplyBytes ? kProbeIntervalMs : 0);
  };
  const double readFloor = kReadSteps * kReadStepSleepMs +
                           AnswerBeyondSleepMs(20, kReadStepSleepMs);  // longest answer
  const double writeFloor = kWriteSleeps * kWriteStepSleepMs;
  // Font: every frame's pause and acknowledgement pause (the frame, the display's latency and
  // its one-byte answer all fit in the pause); the read's request, record and flags pauses
  // (the 1344-byte stream arrives faster than the records are taken).
  constexpr vfd::PauseTable p = vfd::kPauses;
  constexpr int kDefineFrameBytes = 10;
  const double fontWriteFloor =
      vfd::kFontCells * (p.fontFrameMs + p.fontAckMs +
                         AnswerBeyondSleepMs(kDefineFrameBytes + 1, p.fontFrameMs));
  const double fontReadFloor =
      p.fontRequestMs + vfd::kFontCells * p.fontRecordMs + p.fontRequestMs +
      AnswerBeyondSleepMs(32, p.fontRequestMs) + p.fontRecordMs;
  vfd::FontTable font;
  for (size_t i = 0; i < font.cells.size(); ++i) font.cells[i].glyph[0] = static_cast<uint8_t>(i);
  const auto connectFloor = [&](int silentAttempts) {
    return probeFloor(silentAttempts) + readFloor + kClearSettleMs;
  };
  const double reconfigureFloor = kImportToWriteMs + writeFloor + readFloor;

  std::vector<Row> rows = {
      {"ProbePort", probeFloor(kSilentProbeAttempts),
       "150+5 boot, 18x(200+62) silent, 200+3 answer", {}},
      {"ReadSettings", readFloor, "5x100 sleeps; answers arrive within them", {}},
      {"WriteSettings", writeFloor, "9x200 sleeps", {}},
      {"WriteFont", fontWriteFloor, "224x(100+10) sleeps; acknowledgements arrive within them", {}},
      {"ReadFont", fontReadFloor, "100 + 224x50 + 100 + 50 sleeps", {}},
  };
  for (int run = 0; run < runs && ok; ++run) {
    rows[0].samples.push_back(MeasureOnLine(port,
        [&] { return vfd::ProbePort(link, display.PortName()).Ok(); },
        &ok));
    rows[1].samples.push_back(
        MeasureOnLine(port, [&] { return vfd::ReadSettings(link, config) == vfd::SUCCESS; }, &ok));
    rows[2].samples.push_back(MeasureOnLine(port,
        [&] {
          return vfd::WriteSettings(link, config) == vfd::SUCCESS && link.IsOpen();
        },
        &ok));
    rows[3].samples.push_back(
        MeasureOnLine(port, [&] { return vfd::WriteFontToDevice(link, font) == vfd::SUCCESS; }, &ok));
    rows[4].samples.push_back(MeasureOnLine(port,
        [&] {
          vfd::FontTable read;
          return vfd::ReadFontFromDevice(link, read) == vfd::SUCCESS && read == font;
        },
        &ok));
    link.Close();
  }

  // The line memory in a folder of the benchmark's own, never the user's.
  std::string folder = "/tmp/vfdbench.XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    std::perror("vfdbench: mkdtemp");
    return 1;
  }
  const std::string memoryFile = folder + "/" + vfd::kLineMemoryFileName;
  vfd::LineMemory memory(memoryFile, folder + "/no-by-id");
  vfd::DeviceConfig to38400 = config;
  to38400.baudCode = '3';
  to38400.parityCode = '0';
  to38400.dataBitsCode = '8';
  const auto connect = [&](const std::string& expected) {
    return vfd::Connect(link, display.PortName(), config, expected).Ok();
  };
  // /c: the display starts at 9600 (connected there, not timed); then the pause after the
  // import, the write to 38400, the read and the reconnect are timed.
  const auto reconfigure = [&](vfd::LineMemory* withMemory) {
    link.Close();
    display.Modify([](vfd::sim::DisplayState& s) { s.settings.baudCode = vfd::sim::kBaud9600; });
    link.lineMemory = &memory;
    ok = connect({}) && ok;
    link.lineMemory = withMemory;
    return MeasureOnLine(port,
        [&] {
          sleeper.SleepMs(static_cast<int>(kImportToWriteMs));
          return vfd::WriteSettings(link, to38400).Ok() && vfd::ReadSettings(link, config).Ok() &&
                 connect(link.settingsText);
        },
        &ok);
  };
  std::vector<Row> connects = {
      {"Connect 1st", connectFloor(kSilentProbeAttempts), "probe 18 silent, read, clear 20", {}},
      {"Connect 2nd", connectFloor(0), "probe, remembered first, read, clear 20", {}},
      {"/c off", reconfigureFloor + connectFloor(kSilentProbeAttempts),
       "200, write, read, Connect 1st", {}},
      {"/c", reconfigureFloor + connectFloor(0), "200, write, read, Connect 2nd", {}},
  };
  for (int run = 0; run < runs && ok; ++run) {
    unlink(memoryFile.c_str());
    link.lineMemory = &memory;
    connects[0].samples.push_back(MeasureOnLine(port, [&] { return connect({}); }, &ok));
    connects[1].samples.push_back(MeasureOnLine(port, [&] { return connect({}); }, &ok));
    connects[2].samples.push_back(reconfigure(nullptr));
    connects[3].samples.push_back(reconfigure(&memory));
  }
  unlink(memoryFile.c_str());
  rmdir(folder.c_str());
  if (!ok) {
    std::fprintf(stderr, "vfdbench: an exchange with the simulated display failed\n");
    return 1;
  }
  const bool exchangesWithin = Print(rows, runs);
  const bool connectsWithin = Print(connects, runs);
  const double known = Median(connects[1].samples).wallMs;
  const double reconfigured = Median(connects[3].samples).wallMs;
  std::printf("known display: %.0f ms (target < %.0f); /c to 38400: %.0f ms (target < %.0f)\n",
              known, kKnownConnectTargetMs, reconfigured, kReconfigureTargetMs);
  const bool fast = known < kKnownConnectTargetMs && reconfigured < kReconfigureTargetMs;
  const bool firmwareWithin = vfd::bench::RunFirmwareBench(runs);
  const bool scanWithin = vfd::bench::RunScanBench(runs);
  const bool headlessWithin = vfd::bench::RunHeadlessBench(VFDCONFIG_PATH, runs);
  return exchangesWithin && connectsWithin && fast && firmwareWithin && scanWithin &&
                 headlessWithin
             ? 0
             : 1;
}
