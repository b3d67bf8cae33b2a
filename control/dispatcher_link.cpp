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
// The port name field of the record holds 16 bytes.
constexpr size_t kCurrentPortMaxChars = 15;

// The window follows the link; a link that came up lends its version to the record.
void ShowLink(Dispatcher& d) {
  if (d.Linked()) {
    std::snprintf(d.deviceConfig.firmwareText, sizeof d.deviceConfig.firmwareText, "%s",
                  d.deviceLink.versionText.c_str());
  }
  d.view().ShowLinkStatus(d.Linked(), d.currentPort);
}

// Code 0 and the tail of code 1: drop the old link, scan, take what was found. Why nothing
// was found stays in LastScan (the progress window showed it, the command line prints it).
// A connect tries the expected setting first; any scan uses it up.
void ScanOrConnect(Dispatcher& d, bool scanAll) {
  d.view().ShowProgressWindow(true);
  d.deviceLink.Close();
  d.view().ShowLinkStatus(false, d.currentPort);

  const std::string expected = std::exchange(d.expectedSettings, std::string());
  d.lastScan = scanAll ? AutoScan(d.deviceLink, d.currentPort, d.deviceConfig,
                                  d.view().PortListCount())
                       : Connect(d.deviceLink, d.currentPort, d.deviceConfig, expected);
  ShowLink(d);
  if (d.Linked() && !d.automationMode) d.ErrControl(SUCCESS);

  d.deviceLink.sleeper.SleepMs(kProgressLingerMs);
  d.view().ShowProgressWindow(false);
}

void AutoScanFunction(Dispatcher& d) { ScanOrConnect(d, true); }

void ConnectFunction(Dispatcher& d) {
  DebugTrace("Create Scan Event");
  d.scanEvent.Reset();
  const std::string port = d.view().SelectedPort();
  if (port.empty()) {
    d.ErrControl(COMPORT_NOT_SELECT);
  } else if (port.size() > kCurrentPortMaxChars) {
    d.ShowFailure("The port name \"" + port + "\" is longer than " +
                      std::to_string(kCurrentPortMaxChars) +
                      " characters and cannot be used.\nChoose another port, or give this one a "
                      "shorter name below /dev (for instance a symbolic link) and list it in "
                      "VFDCONFIG_PORTS.",
                  "Error");
  } else {
    d.currentPort = port;
    ScanOrConnect(d, false);
  }
  d.scanEvent.Set();
  DebugTrace("Finish Scan!");
}

void DisconnectFunction(Dispatcher& d) {
  d.deviceLink.Close();
  d.view().ShowLinkStatus(false, d.currentPort);
  d.deviceConfig.messageComplete = 1;
  d.view().ClearReport();
  d.view().EraseFontGrid();  // a disconnect clears the font table and the grid
}

void SetDefaultFunction(Dispatcher& d) {
  if (d.ErrControl(DATA_WILL_EARSE) != kAnswerOk) return;
  const Outcome r = SetDefault(d.deviceLink);
  d.ErrControl(r);
  d.deviceLink.Close();
  // The window no longer shows the closed link; a successful reset reconnects at once, where
  // the display now listens: at its factory setting.
  d.view().ShowLinkStatus(false, d.currentPort);
  if (!r.Ok()) return;
  d.expectedSettings = kFactorySettingsText;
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

}  // namespace vfd
