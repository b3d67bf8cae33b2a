// SPDX-License-Identifier: GPL-3.0-or-later
// The progress of the batch's long steps on standard error (a run without a screen). The core
// reports through ProgressSink (scans, font and logo transfers) and the console view passes
// the firmware update's stages on; this prints nothing for a step until it has run a second,
// then, in a terminal, one line rewritten in place, elsewhere a plain line every tenth.
// Thread-safe: the signal watcher asks it for the time left from its own thread.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "device/link_events.h"

namespace vfd {

class ConsoleProgress final : public ProgressSink {
 public:
  // err nullptr (--quiet): keeps track, prints nothing. terminal: err is a terminal.
  ConsoleProgress(std::FILE* err, bool terminal) : err_(err), terminal_(terminal) {}

  void BeginStep(const std::string& step);
  void EndStep();
  // A stage of the step at fraction 0..1 (the firmware update's stages).
  void ShowStage(const std::string& stage, float fraction);
  void ShowProgress(int percent, const std::string& text) override;
  // Ends a line being rewritten in place, so that a message printed now starts on its own.
  void BreakLine();

  // The step running now ("" between steps) and the time its stage still needs, when known.
  std::string CurrentStep() const;
  std::optional<int> SecondsLeft() const;

 private:
  using Clock = std::chrono::steady_clock;
  int Seconds(Clock::time_point since) const;
  std::optional<int> SecondsLeftLocked() const;
  void BreakLineLocked();

  std::FILE* err_;
  bool terminal_;
  mutable std::mutex mutex_;
  std::string step_;
  std::string stage_;
  int percent_ = 0;
  Clock::time_point stepStart_{};
  Clock::time_point stageStart_{};
  std::optional<int> lastPlain_;  // the percent of the stage's last plain line
  std::string lastLine_;          // the terminal line shown now ("" when none)
};

}  // namespace vfd
