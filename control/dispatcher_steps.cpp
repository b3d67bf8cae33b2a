// SPDX-License-Identifier: GPL-3.0-or-later
// The entry points that the command line calls: each takes its inputs, runs the functions of
// the families as one step, and returns how it ended.
#include <chrono>

#include "control/dispatcher_families.h"
#include "device/settings_exchange.h"
#include "device/settings_file.h"
#include "firmware/firmware_files.h"
#include "platform/debug_trace.h"

namespace vfd {

namespace {

// Between importing the settings file and writing it to the display.
constexpr int kImportToWriteSleepMs = 200;
// Every request of an update has its own time-out, so an update always ends; this bounds the
// wait all the same (a 64 KiB update over a slow USB adapter takes a few minutes).
constexpr auto kUpdateWaitLimit = std::chrono::minutes(30);

}  // namespace

Outcome Dispatcher::Scan() { return ScanAll(*this); }

Outcome Dispatcher::Connect(const std::string& port) { return ConnectTo(*this, port); }

// Import, write, reconnect at the new line settings. A step that fails shows why and ends the
// step: a refused file writes nothing, and a display that could not be written or found
// again is not taken for a configured one.
Outcome Dispatcher::WriteSettingsFile(const std::string& cfg) {
  view().OpenMenu(kMenuChange);  // the settings pages, "Configuration" current
  DebugTrace("cfg %s", cfg.c_str());
  if (!Linked()) {
    const Outcome none(NOT_CONNECT, "No display is connected: give /p:PORT or /a before /c:" +
                                        cfg + "; nothing was written.");
    ErrControl(none);
    return none;
  }
  if (const Outcome imported = ImportSettingsFrom(*this, cfg); !imported.Ok()) return imported;
  state_.deviceLink.sleeper.SleepMs(kImportToWriteSleepMs);
  // Sends the message that the import put on the page.
  if (const Outcome written = SetToDevice(*this); !written.Ok()) return written;
  if (const Outcome found = ConnectTo(*this, state_.currentPort); !found.Ok() || !Linked()) {
    const Outcome lost(DEVICE_NOT_FOUND,
                       WithDetail("The display was written but did not answer again at its new "
                                  "line settings.",
                                  found.detail));
    ErrControl(lost);
    return lost;
  }
  return SUCCESS;
}

// Import, then write. A file that did not load (its box said why) is not followed by a
// write: the display would get whatever table was there before instead of the file's.
Outcome Dispatcher::WriteFontFile(const std::string& luf) {
  view().ShowFontPage();
  DebugTrace("Font :%s", luf.c_str());
  if (const Outcome imported = ImportFontFrom(*this, luf); !imported.Ok()) return imported;
  return WriteFontTable(*this);
}

// Open the container (refused: nothing is sent), start the update, then take the programming
// thread's notifications in order, blocking until its end-of-update handling (activation,
// finalize, reconnection, restored settings, the report) has run.
Outcome Dispatcher::UpdateFirmware(const std::string& file) {
  const Outcome opened = OpenContainer(*this, file);
  view().OpenFirmwarePage();
  if (!opened.Ok()) return opened;
  if (const Outcome started = StartUpdate(*this, file); !started.Ok()) return started;
  DebugTrace("Wait ProcThreadEnd");
  const auto limit = std::chrono::steady_clock::now() + kUpdateWaitLimit;
  while (state_.firmwareUpdate) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        limit - std::chrono::steady_clock::now());
    const std::optional<Notification> next =
        left.count() > 0 ? state_.notifications.WaitNext(left) : std::nullopt;
    if (!next) {
      const Outcome late(UPDATE_FAIL, "The firmware update from " + file +
                                          " did not end within 30 minutes.");
      ShowFailure(late.detail, "Error", UPDATE_FAIL);
      return late;
    }
    FirmwareNotify(*this, next->code, next->fraction);
    view().ProcessPendingEvents();
    // Asked twice: the programming thread ends after its current block and the display
    // waits in its boot loader, where a second update completes it.
    if (state_.firmwareUpdate && state_.deviceLink.stop && state_.deviceLink.stop->Count() > 1)
      return StopUpdate(file);
  }
  return state_.lastUpdate;
}

Outcome Dispatcher::StopUpdate(const std::string& file) {
  state_.firmwareUpdate.reset();  // stops the thread after its block and joins it
  state_.deviceLink.Close();
  state_.busy = false;
  view().ClearUpdateStatus();
  view().ShowLinkStatus(false, state_.currentPort);
  const Outcome stopped(UPDATE_FAIL, "The firmware update was stopped on request; the display "
                                     "waits in its boot loader. To finish it: vfdconfig "
                                     "--headless /p:" + state_.currentPort + " /u:" + file);
  state_.lastUpdate = stopped;
  ErrControl(stopped);
  return stopped;
}

Verdict Dispatcher::Verify(const std::optional<std::string>& cfg,
                           const std::optional<std::string>& firmware) {
  VerifyInput in;
  in.configGiven = cfg.has_value();
  in.firmwareGiven = firmware.has_value();
  in.linked = Linked();
  in.versionText = state_.deviceLink.versionText;
  if (firmware) {
    const FileCheck check = CheckFile(*firmware);
    if (check.code == SUCCESS) in.fileVersion = check.version;
  }
  if (cfg) {
    DeviceConfig file{};
    if (ImportSettings(*cfg, file, state_.lists.codePageNumbers).Ok()) in.fileConfig = file;
    DeviceConfig device{};
    if (ReadSettings(state_.deviceLink, device).Ok()) in.deviceConfig = device;
    FuncControl(kFuncGetFromDevice);  // the page shows what the display holds
  }
  Verdict verdict = VerifyDisplay(in);
  for (const std::string& line : verdict.traceLines) DebugTrace("%s", line.c_str());
  if (cfg) view().RefreshPages();
  if (verdict.pass) {
    view().ShowBox(kPassText, kPassText, kBoxOk);
  } else {
    ShowFailure(verdict.failureText, kFailTitle);
  }
  return verdict;
}

}  // namespace vfd
