#include "app/command_line.h"


#include "app/switches.h"
#include "app/verification.h"
#include "device/settings_exchange.h"
#include "device/settings_file.h"
#include "platform/debug_trace.h"
#include "ui/dispatcher.h"

namespace vfd {

namespace {

// Between importing the settings file and writing it to the display.
constexpr int kImportToWriteSleepMs = 200;

// The loop's message with why the scan found nothing on a line below, when it knows.
std::string WithDetail(const std::string& text, const std::string& detail) {
  return detail.empty() ? text : text + "\n" + detail;
}

}  // namespace

LoopEnd CommandLine::Run(const std::vector<std::string>& switches) {
  if (switches.empty()) return LoopEnd::kCompleted;
  d_.automationMode = true;
  LoopEnd end = LoopEnd::kCompleted;
  for (const std::string& argument : switches) {
    const std::optional<Switch> s = RecogniseSwitch(argument);
    if (!s) continue;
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
  }
  DebugTrace("port %s: %s", port.c_str(), why.c_str());
  ShowError(WithDetail(kInvalidPortText, why));
  return false;
}

// Recognised and remembered for /v; the update itself is not carried out by this version,
// and the box says so rather than let a batch believe the display was updated.
void CommandLine::Update(const std::string& argument, const std::string& file) {
  firmwareGiven_ = true;
  DebugTrace("update %s", argument.c_str());
  d_.commandFileName = file;
  firmwarePath_ = file;
  ShowError("Firmware update from the command line is not available in this version: " + file +
            " was not written to the display.");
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

// Recognised and remembered; the font transfer is not carried out by this version.
void CommandLine::Font(const std::string& file) {
  DebugTrace("Start update Font");
  d_.commandFileName = file;
  fontPath_ = file;
  DebugTrace("Font :%s", fontPath_.c_str());
  ShowError("Font transfer from the command line is not available in this version: " + file +
            " was not written to the display.");
}

void CommandLine::Verify() {
  DebugTrace("verify configure:%s bin file:%s", configPath_.c_str(), firmwarePath_.c_str());
  VerifyInput in;
  in.configGiven = configGiven_;
  in.firmwareGiven = firmwareGiven_;
  in.linked = d_.Linked();
  in.versionText = d_.deviceLink.versionText;
  // in.fileVersion stays empty: /u is not carried out by this version (its box said so), so
  // a /v after it fails instead of passing a firmware version it never compared.
  if (configGiven_) {
    DeviceConfig file{};
    if (ImportSettings(configPath_, file) == SUCCESS) in.fileConfig = file;
    DeviceConfig device{};
    if (ReadSettings(d_.deviceLink, device) == SUCCESS) in.deviceConfig = device;
    d_.FuncControl(kFuncGetFromDevice);  // the page shows what the display holds
  }
  const Verdict verdict = VerifyDisplay(in);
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
  ShowError(WithDetail(kDeviceNotFoundText, d_.LastScan().detail));
  return false;
}

void CommandLine::ShowError(const std::string& text) { d_.ShowFailure(text, kLoopMessageTitle); }

}  // namespace vfd
