// The link family: auto-scan (0), connect (1), disconnect (2) and set default (17).
#include <cstdio>
#include <utility>

#include "device/scan.h"
#include "device/settings_exchange.h"
#include "device/settings_text.h"
#include "platform/debug_trace.h"
#include "control/dispatcher_families.h"
#include "control/message_buttons.h"

namespace vfd {

namespace {

constexpr int kProgressLingerMs = 30;  // the progress window stays this long after a scan

// The window follows the link; a link that came up lends its version to the record.
void ShowLink(Dispatcher& d) {
  DispatcherState& s = StateOf(d);
  if (d.Linked()) {
    std::snprintf(s.deviceConfig.firmwareText, sizeof s.deviceConfig.firmwareText, "%s",
                  s.deviceLink.versionText.c_str());
  }
  d.view().ShowLinkStatus(d.Linked(), s.currentPort);
}

// Code 0 and the tail of code 1: drop the old link, scan, take what was found. Why nothing
// was found stays in LastScan (the progress window showed it, the command line prints it).
// A connect tries the expected setting first; any scan uses it up.
Outcome ScanOrConnect(Dispatcher& d, bool scanAll) {
  DispatcherState& s = StateOf(d);
  d.view().ShowProgressWindow(true);
  s.deviceLink.Close();
  d.view().ShowLinkStatus(false, s.currentPort);

  const std::string expected = std::exchange(s.expectedSettings, std::string());
  s.lastScan = scanAll ? AutoScan(s.deviceLink, s.currentPort, s.deviceConfig,
                                  d.view().PortListCount())
                       : Connect(s.deviceLink, s.currentPort, s.deviceConfig, expected);
  ShowLink(d);
  if (d.Linked() && !s.automationMode) d.ErrControl(SUCCESS);

  s.deviceLink.sleeper.SleepMs(kProgressLingerMs);
  d.view().ShowProgressWindow(false);
  return s.lastScan;
}

void AutoScanFunction(Dispatcher& d) { ScanAll(d); }

void ConnectFunction(Dispatcher& d) { ConnectTo(d, d.view().SelectedPort()); }

void DisconnectFunction(Dispatcher& d) {
  DispatcherState& s = StateOf(d);
  s.deviceLink.Close();
  d.view().ShowLinkStatus(false, s.currentPort);
  s.deviceConfig.messageComplete = 1;
  d.view().ClearReport();
  d.view().EraseFontGrid();  // a disconnect clears the font table and the grid
}

void SetDefaultFunction(Dispatcher& d) {
  DispatcherState& s = StateOf(d);
  if (d.ErrControl(DATA_WILL_EARSE) != kAnswerOk) return;
  const Outcome r = SetDefault(s.deviceLink);
  d.ErrControl(r);
  s.deviceLink.Close();
  // The window no longer shows the closed link; a successful reset reconnects at once, where
  // the display now listens: at its factory setting.
  d.view().ShowLinkStatus(false, s.currentPort);
  if (!r.Ok()) return;
  s.expectedSettings = kFactorySettingsText;
  d.FuncControl(kFuncConnect);
}

constexpr FunctionEntry kLinkFunctions[] = {
    {kFuncAutoScan, &AutoScanFunction},
    {kFuncConnect, &ConnectFunction},
    {kFuncDisconnect, &DisconnectFunction},
    {kFuncSetDefault, &SetDefaultFunction},
};

}  // namespace

std::span<const FunctionEntry> LinkFunctions() { return kLinkFunctions; }

Outcome ScanAll(Dispatcher& d) { return ScanOrConnect(d, true); }

Outcome ConnectTo(Dispatcher& d, const std::string& port) {
  DebugTrace("Connect %s", port.c_str());
  if (port.empty()) {
    d.ErrControl(COMPORT_NOT_SELECT);
    return COMPORT_NOT_SELECT;
  }
  StateOf(d).currentPort = port;
  const Outcome found = ScanOrConnect(d, false);
  DebugTrace("Finish Scan!");
  return found;
}

}  // namespace vfd
