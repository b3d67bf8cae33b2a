// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/console_progress.h"

#include "app/progress_line.h"

namespace vfd {

namespace {

// A step shorter than this prints nothing at all: ShowProgress only prints once this long has
// passed since BeginStep, though it keeps the stage and percent up to date before that.
constexpr auto kQuietFirst = std::chrono::seconds(1);  // shorter steps show no progress
constexpr int kPercentAll = 100;

}  // namespace

// Any line being rewritten in place is ended first. Then the stage, percent and both clocks start
// afresh, and lastPlain_ is cleared so that the new step's first plain line is due.
void ConsoleProgress::BeginStep(const std::string& step) {
  std::lock_guard<std::mutex> lock(mutex_);
  BreakLineLocked();
  step_ = step;
  stage_.clear();
  percent_ = 0;
  stepStart_ = stageStart_ = Clock::now();
  lastPlain_.reset();
}

void ConsoleProgress::EndStep() {
  std::lock_guard<std::mutex> lock(mutex_);
  BreakLineLocked();
  step_.clear();
}

void ConsoleProgress::ShowStage(const std::string& stage, float fraction) {
  // The fraction is truncated, not rounded: 0.429 gives 42 percent.
  ShowProgress(static_cast<int>(fraction * kPercentAll), stage);
}

void ConsoleProgress::ShowProgress(int percent, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (step_.empty()) return;  // a scan of the window's kind, outside a batch step
  const auto now = Clock::now();
  // A percent that drops on the same text also counts as a new stage. For example, 90 followed by
  // 5 restarts stageStart_, which SecondsLeftLocked measures from.
  if (text != stage_ || percent < percent_) {  // a new stage starts its own count
    stage_ = text;
    stageStart_ = now;
    lastPlain_.reset();
  }
  percent_ = percent;
  // With err_ null (quiet), the state is still tracked, so SecondsLeft keeps answering while
  // nothing is printed.
  if (err_ == nullptr || now - stepStart_ < kQuietFirst) return;
  const ProgressPoint point{step_, stage_, percent_, Seconds(stepStart_), SecondsLeftLocked()};
  if (terminal_) {
    const std::string line = ProgressLine(point, true);
    // An unchanged line is not written again, so the terminal is only rewritten when the text
    // differs.
    if (line == lastLine_) return;
    lastLine_ = line;
    std::fputs(line.c_str(), err_);
  } else {
    if (!PlainLineDue(lastPlain_, percent_)) return;
    lastPlain_ = percent_;
    std::fputs(ProgressLine(point, false).c_str(), err_);
  }
  std::fflush(err_);
}

void ConsoleProgress::BreakLine() {
  std::lock_guard<std::mutex> lock(mutex_);
  BreakLineLocked();
}

// The caller holds mutex_. lastLine_ is only set in terminal mode, so plain output never gets an
// extra line feed.
void ConsoleProgress::BreakLineLocked() {
  if (lastLine_.empty()) return;
  std::fputc('\n', err_);
  std::fflush(err_);
  lastLine_.clear();
}

std::string ConsoleProgress::CurrentStep() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return step_;
}

std::optional<int> ConsoleProgress::SecondsLeft() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return SecondsLeftLocked();
}

// The rest of the stage at the pace it went so far.
std::optional<int> ConsoleProgress::SecondsLeftLocked() const {
  // No estimate is given between steps or before the first percent above zero; this also keeps the
  // division below from being by zero.
  if (step_.empty() || percent_ <= 0) return std::nullopt;
  const auto spent = std::chrono::duration<double>(Clock::now() - stageStart_).count();
  // For example, 20 s spent at 25 percent gives 20 * 75 / 25 = 60 s; adding 0.5 rounds to the
  // nearest second.
  return static_cast<int>(spent * (kPercentAll - percent_) / percent_ + 0.5);
}

int ConsoleProgress::Seconds(Clock::time_point since) const {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - since).count());
}

}  // namespace vfd
