// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/command_line.h"

#include <algorithm>

#include "control/dispatcher.h"
#include "control/switches.h"
#include "device/scan.h"
#include "platform/debug_trace.h"
#include "platform/port_name.h"

namespace vfd {

namespace {

// A scan or connect that found no display, with its code when it names one.
Outcome NotFound(const Outcome& found) {
  return Outcome(found.Ok() ? DEVICE_NOT_FOUND : found.code, found.detail);
}

bool UpdateFollows(std::vector<std::string>::const_iterator next,
                   std::vector<std::string>::const_iterator end) {
  return std::any_of(next, end, [](const std::string& argument) {
    const std::optional<Switch> s = RecogniseSwitch(argument);
    return s && s->kind == SwitchKind::kUpdate;
  });
}

}  // namespace

LoopEnd CommandLine::Run(const std::vector<std::string>& switches) {
  if (switches.empty()) return LoopEnd::kCompleted;
  const Dispatcher::Batch batch(d_);
  LoopEnd end = LoopEnd::kCompleted;
  for (auto it = switches.begin(); it != switches.end(); ++it) {
    const std::string& argument = *it;
    if (d_.StopRequested()) {
      end = LoopEnd::kStopped;
      break;
    }
    const std::optional<Switch> s = RecogniseSwitch(argument);
    if (!s) {
      DebugTrace("ignored argument %s", argument.c_str());
      continue;
    }
    const bool updateFollows = UpdateFollows(it + 1, switches.end());
    const size_t failuresBefore = d_.FailuresShown().size();
    d_.view().StepStarted(argument);
    bool goOn = true;
    Outcome outcome;
    switch (s->kind) {
      case SwitchKind::kPort:
        if (auto failed = SelectPortAndConnect(argument, s->value, updateFollows)) {
          goOn = false;
          outcome = std::move(*failed);
        }
        break;
      case SwitchKind::kUpdate:
        DebugTrace("update %s", argument.c_str());
        firmwarePath_ = s->value;
        outcome = d_.UpdateFirmware(s->value);
        if (outcome.Ok()) Result(outcome.detail);
        break;
      case SwitchKind::kConfigure:
        DebugTrace("Start Configure");
        configPath_ = s->value;
        outcome = d_.WriteSettingsFile(s->value);
        break;
      case SwitchKind::kFont:
        DebugTrace("Start update Font");
        outcome = d_.WriteFontFile(s->value);
        break;
      case SwitchKind::kLogo:
        outcome = d_.SendLogoFile(s->value);
        break;
      case SwitchKind::kVerify:
        Verify(s->value);
        if (!lastVerdict_->pass) outcome.detail = lastVerdict_->failureText;
        break;
      case SwitchKind::kAutoScan:
        if (auto failed = AutoScan(updateFollows)) {
          goOn = false;
          outcome = std::move(*failed);
        }
        break;
      case SwitchKind::kQuit:
        DebugTrace("Quit Application!");
        end = LoopEnd::kQuit;
        break;
    }
    d_.view().StepEnded();
    Step& step = steps_.emplace_back(Step{argument, std::nullopt, std::string(), false, outcome});
    if (d_.FailuresShown().size() > failuresBefore) {
      step.failure = d_.FailuresShown().back();
      step.reason = outcome.detail;
      step.interrupted = d_.StopRequested();
    }
    if (end == LoopEnd::kQuit) break;
    if (!goOn) {
      end = LoopEnd::kLeftEarly;
      break;
    }
  }
  // "Exit" (or closing the window) during the batch found no message loop to end; the
  // program must not start one for a window that is gone.
  if (!d_.view().WindowOpen()) end = LoopEnd::kQuit;
  return end;
}

// A port given as its list name, its device path or a link to it (the stable by-id names) is
// connected to when the port list holds it; a name that leads to no port, a port not in the
// list, or a port where no display answers ends the loop.
std::optional<Outcome> CommandLine::SelectPortAndConnect(const std::string& argument,
                                                         const std::string& port,
                                                         bool updateFollows) {
  DebugTrace("port %s", argument.c_str());
  Outcome failed(COMPORT_NOT_SELECT);
  const PortResolution resolved = ResolvePortArgument(port);
  const std::vector<std::string> ports = d_.EnumeratePorts();
  if (!resolved.Ok()) {
    failed.detail = resolved.why;
  } else if (std::find(ports.begin(), ports.end(), resolved.name) == ports.end()) {
    failed.detail = "There is no serial port " + resolved.name +
                    " in the port list; VFDCONFIG_PORTS=" + resolved.name +
                    " adds a port that the list misses.";
  } else {
    const Outcome found = d_.Connect(resolved.name);
    if (d_.Linked()) return TakeFound(updateFollows);
    failed = NotFound(found);
    if (failed.detail.empty()) {
      failed.detail = "No display answered on " + resolved.name + " at any line setting.";
    }
  }
  DebugTrace("port %s: %s", port.c_str(), failed.detail.c_str());
  ShowError(WithDetail(kInvalidPortText, failed.detail), failed.code);
  return failed;
}

// /v:store.cfg compares with that file without writing it: a fleet's check run finds out
// whether a display is already right before anything is sent to it.
void CommandLine::Verify(const std::string& settingsFile) {
  const std::optional<std::string> config =
      settingsFile.empty() ? configPath_ : std::optional<std::string>(settingsFile);
  DebugTrace("verify configure:%s bin file:%s", config.value_or("").c_str(),
             firmwarePath_.value_or("").c_str());
  lastVerdict_ = d_.Verify(config, firmwarePath_);
}

std::optional<Outcome> CommandLine::AutoScan(bool updateFollows) {
  DebugTrace("Auto Scan Proc");
  const Outcome found = d_.Scan();
  if (d_.Linked()) return TakeFound(updateFollows);
  const Outcome failed = NotFound(found);
  ShowError(WithDetail(kDeviceNotFoundText, found.detail), failed.code);
  return failed;
}

// A display in its boot loader answers nothing but the update that finishes it: without a
// /u to come, the batch cannot go on, and the installer is told what to run.
std::optional<Outcome> CommandLine::TakeFound(bool updateFollows) {
  found_ = DescribeFoundDisplay(d_, byIdFolder_);
  Result(FoundLine(*found_));
  if (!found_->bootLoader || updateFollows) return std::nullopt;
  ShowError(kInBootLoaderText, UPDATE_FAIL);
  return Outcome(UPDATE_FAIL, kInBootLoaderText);
}

void CommandLine::Result(const std::string& line) {
  DebugTrace("%s", line.c_str());
  if (results_) results_(line);
}

void CommandLine::ShowError(const std::string& text, int code) {
  d_.ShowFailure(text, kLoopMessageTitle, code);
}

}  // namespace vfd
