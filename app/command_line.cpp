#include "app/command_line.h"


#include <chrono>

#include "app/switches.h"
#include "control/verification.h"
#include "device/settings_exchange.h"
#include "device/settings_file.h"
#include "firmware/firmware_files.h"
#include "platform/debug_trace.h"
#include "control/dispatcher.h"

namespace vfd {

namespace {

// Between importing the settings file and writing it to the display.
constexpr int kImportToWriteSleepMs = 200;
// The update's end is polled this often while the window keeps running.
constexpr int kUpdatePollMs = 5;
// Every request of an update has its own time-out, so an update always ends; this bounds the
// wait all the same (a 64 KiB update over a slow USB adapter takes a few minutes).
constexpr auto kUpdateWaitLimit = std::chrono::minutes(30);

// The loop's message with why the scan found nothing on a line below, when it knows.
std::string WithDetail(const std::string& text, const std::string& detail) {
  return detail.empty() ? text : text + "\n" + detail;
}

// The result code of a scan or connect that found no display, when it names one.
int FailureCode(const Outcome& outcome) { return outcome.Ok() ? kNoResultCode : outcome.code; }

}  // namespace

LoopEnd CommandLine::Run(const std::vector<std::string>& switches) {
  if (switches.empty()) return LoopEnd::kCompleted;
  d_.automationMode = true;
  LoopEnd end = LoopEnd::kCompleted;
  for (const std::string& argument : switches) {
    const std::optional<Switch> s = RecogniseSwitch(argument);
    if (!s) continue;
    const size_t failuresBefore = d_.FailuresShown().size();
    bool goOn = true;
    switch (s->kind) {
      case SwitchKind::kPort:
        goOn = SelectPortAndConnect(argument, s->value);
        break;
      case SwitchKind::kUpdate:
        Update(argument, s->value);
        break;
      case SwitchKind::kConfigure:
        Configure(s->value);
        break;
      case SwitchKind::kFont:
        Font(s->value);
        break;
      case SwitchKind::kVerify:
        Verify();
        break;
      case SwitchKind::kAutoScan:
        goOn = AutoScan();
        break;
      case SwitchKind::kQuit:
        DebugTrace("Quit Application!");
        end = LoopEnd::kQuit;
        break;
    }
    Step& step = steps_.emplace_back(Step{argument, std::nullopt});
    if (d_.FailuresShown().size() > failuresBefore) step.failure = d_.FailuresShown().back();
    if (end == LoopEnd::kQuit) break;
    if (!goOn) {
      end = LoopEnd::kLeftEarly;
      break;
    }
  }
  d_.automationMode = false;
  // "Exit" (or closing the window) during the batch found no message loop to end; the
  // program must not start one for a window that is gone.
  if (!d_.view().WindowOpen()) end = LoopEnd::kQuit;
  return end;
}

// The first item of the port list equal to the name is selected and connected to; a name
// not in the list, too long for its field, or a port where no display answers ends the loop.
bool CommandLine::SelectPortAndConnect(const std::string& argument, const std::string& port) {
  DebugTrace("port %s", argument.c_str());
  std::string why;
  int code = kNoResultCode;
  if (port.size() > kPortArgumentMaxChars) {
    why = "The port name \"" + port + "\" is longer than " +
          std::to_string(kPortArgumentMaxChars) + " characters.";
  } else if (!d_.view().SelectPort(port)) {
    why = "There is no serial port " + port +
          " in the port list; VFDCONFIG_PORTS=" + port + " adds a port that the list misses.";
  } else {
    d_.FuncControl(kFuncConnect);
    if (d_.Linked()) return true;
    why = d_.LastScan().detail.empty()
              ? "No display answered on " + port + " at any line setting."
              : d_.LastScan().detail;
    code = FailureCode(d_.LastScan());
  }
  DebugTrace("port %s: %s", port.c_str(), why.c_str());
  ShowError(WithDetail(kInvalidPortText, why), code);
  return false;
}

// Functions 13 and 14, then waiting for the end of the update: its end-of-update handling
// (activation, finalize, reconnection, restored settings, the report) has then run, and with
// it the reconnection of function 1. A file that is no container is refused by 13 and not
// updated from; an update that does not start has ended at once.
void CommandLine::Update(const std::string& argument, const std::string& file) {
  firmwareGiven_ = true;
  DebugTrace("update %s", argument.c_str());
  d_.commandFileName = file;
  firmwarePath_ = file;
  d_.FuncControl(kFuncOpenBin);
  d_.view().OpenFirmwarePage();
  const FileCheck check = CheckFile(file);
  if (check.code != SUCCESS || check.kind != FileKind::kContainer) return;
  d_.FuncControl(kFuncUpdate);
  DebugTrace("Wait ProcThreadEnd");
  const auto limit = std::chrono::steady_clock::now() + kUpdateWaitLimit;
  while (!d_.updateEnded.WaitFor(kUpdatePollMs)) {
    d_.view().ProcessPendingEvents();
    if (std::chrono::steady_clock::now() > limit) {
      ShowError("The firmware update from " + file + " did not end within 30 minutes.");
      return;
    }
  }
  DebugTrace("Wait Scan Device");
}

// Import, write, reconnect at the new line settings. A step that fails shows why (its box
// makes the run's exit status 1) and ends the /c: a refused file writes nothing, and a
// display that could not be written or found again is not taken for a configured one.
void CommandLine::Configure(const std::string& file) {
  configGiven_ = true;
  DebugTrace("Start Configure");
  d_.view().OpenMenu(kMenuChange);  // the settings pages, "Configuration" current
  d_.commandFileName = file;
  configPath_ = file;
  DebugTrace("cfg %s", d_.commandFileName.c_str());
  if (!d_.Linked()) {
    d_.ErrControl(NOT_CONNECT, "No display is connected: give /p:PORT or /a before /c:" + file +
                                   "; nothing was written.");
    return;
  }
  d_.FuncControl(kFuncImportSettings);
  if (!d_.lastImport.Ok()) return;
  d_.deviceLink.sleeper.SleepMs(kImportToWriteSleepMs);
  d_.FuncControl(kFuncSetToDevice);  // sends the message that the import put on the page
  if (!d_.lastWrite.Ok()) return;
  d_.FuncControl(kFuncConnect);
  if (!d_.Linked())
    d_.ErrControl(DEVICE_NOT_FOUND,
                  WithDetail("The display was written but did not answer again at its new "
                             "line settings.",
                             d_.LastScan().detail));
}

// Import, then write. A file that did not load (its box said why) is not followed by a write:
// the display would get whatever table was there before instead of the file's.
void CommandLine::Font(const std::string& file) {
  DebugTrace("Start update Font");
  d_.view().ShowFontPage();
  d_.commandFileName = file;
  fontPath_ = file;
  DebugTrace("Font :%s", fontPath_.c_str());
  d_.FuncControl(kFuncFontImport);
  if (d_.lastFontImport == SUCCESS) d_.FuncControl(kFuncFontSet);
}

void CommandLine::Verify() {
  DebugTrace("verify configure:%s bin file:%s", configPath_.c_str(), firmwarePath_.c_str());
  VerifyInput in;
  in.configGiven = configGiven_;
  in.firmwareGiven = firmwareGiven_;
  in.linked = d_.Linked();
  in.versionText = d_.deviceLink.versionText;
  if (firmwareGiven_) {
    const FileCheck check = CheckFile(firmwarePath_);
    if (check.code == SUCCESS) in.fileVersion = check.version;
  }
  if (configGiven_) {
    DeviceConfig file{};
    if (ImportSettings(configPath_, file) == SUCCESS) in.fileConfig = file;
    DeviceConfig device{};
    if (ReadSettings(d_.deviceLink, device) == SUCCESS) in.deviceConfig = device;
    d_.FuncControl(kFuncGetFromDevice);  // the page shows what the display holds
  }
  const Verdict& verdict = lastVerdict_.emplace(VerifyDisplay(in));
  for (const std::string& line : verdict.traceLines) DebugTrace("%s", line.c_str());
  if (configGiven_) d_.view().RefreshPages();
  if (verdict.pass) {
    d_.view().ShowBox(kPassText, kPassText, kBoxOk);
  } else {
    d_.ShowFailure(verdict.failureText, kFailTitle);
  }
}

bool CommandLine::AutoScan() {
  DebugTrace("Auto Scan Proc");
  d_.FuncControl(kFuncAutoScan);
  if (d_.Linked()) return true;
  ShowError(WithDetail(kDeviceNotFoundText, d_.LastScan().detail), FailureCode(d_.LastScan()));
  return false;
}

void CommandLine::ShowError(const std::string& text, int code) {
  d_.ShowFailure(text, kLoopMessageTitle, code);
}

}  // namespace vfd
