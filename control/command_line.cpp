#include "control/command_line.h"


#include <algorithm>

#include "control/switches.h"
#include "platform/debug_trace.h"
#include "control/dispatcher.h"

namespace vfd {

namespace {

// The result code of a scan or connect that found no display, when it names one.
int FailureCode(const Outcome& outcome) { return outcome.Ok() ? kNoResultCode : outcome.code; }

}  // namespace

LoopEnd CommandLine::Run(const std::vector<std::string>& switches) {
  if (switches.empty()) return LoopEnd::kCompleted;
  const Dispatcher::Batch batch(d_);
  LoopEnd end = LoopEnd::kCompleted;
  for (const std::string& argument : switches) {
    if (d_.StopRequested()) {
      end = LoopEnd::kStopped;
      break;
    }
    const std::optional<Switch> s = RecogniseSwitch(argument);
    if (!s) continue;
    const size_t failuresBefore = d_.FailuresShown().size();
    d_.view().StepStarted(argument);
    bool goOn = true;
    Outcome outcome;
    switch (s->kind) {
      case SwitchKind::kPort:
        if (const auto why = SelectPortAndConnect(argument, s->value)) {
          goOn = false;
          outcome.detail = *why;
        }
        break;
      case SwitchKind::kUpdate:
        DebugTrace("update %s", argument.c_str());
        firmwarePath_ = s->value;
        outcome = d_.UpdateFirmware(s->value);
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
        if (const auto why = AutoScan()) {
          goOn = false;
          outcome.detail = *why;
        }
        break;
      case SwitchKind::kQuit:
        DebugTrace("Quit Application!");
        end = LoopEnd::kQuit;
        break;
    }
    d_.view().StepEnded();
    Step& step = steps_.emplace_back(Step{argument, std::nullopt, std::string()});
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

// A port of this machine's list is connected to; a name not in the list, too long for its
// field, or a port where no display answers ends the loop.
std::optional<std::string> CommandLine::SelectPortAndConnect(const std::string& argument,
                                                             const std::string& port) {
  DebugTrace("port %s", argument.c_str());
  std::string why;
  int code = kNoResultCode;
  const std::vector<std::string> ports = d_.EnumeratePorts();
  if (port.size() > kPortArgumentMaxChars) {
    why = "The port name \"" + port + "\" is longer than " +
          std::to_string(kPortArgumentMaxChars) + " characters.";
  } else if (std::find(ports.begin(), ports.end(), port) == ports.end()) {
    why = "There is no serial port " + port +
          " in the port list; VFDCONFIG_PORTS=" + port + " adds a port that the list misses.";
  } else {
    const Outcome found = d_.Connect(port);
    if (d_.Linked()) return std::nullopt;
    why = found.detail.empty() ? "No display answered on " + port + " at any line setting."
                               : found.detail;
    code = FailureCode(found);
  }
  DebugTrace("port %s: %s", port.c_str(), why.c_str());
  ShowError(WithDetail(kInvalidPortText, why), code);
  return why;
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

std::optional<std::string> CommandLine::AutoScan() {
  DebugTrace("Auto Scan Proc");
  const Outcome found = d_.Scan();
  if (d_.Linked()) return std::nullopt;
  ShowError(WithDetail(kDeviceNotFoundText, found.detail), FailureCode(found));
  return found.detail;
}

void CommandLine::ShowError(const std::string& text, int code) {
  d_.ShowFailure(text, kLoopMessageTitle, code);
}

}  // namespace vfd
