// The dispatcher: the session's state (the record, the device link, the port object, the
// modes and the scan event) and FuncControl, which runs the function of a code. The functions
// come in families, one file each (dispatcher_link.cpp, dispatcher_settings.cpp, ...), listed
// in dispatcher_families.cpp. It shows everything through its DispatcherView; the window and
// the command line both drive it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/device_config.h"
#include "device/device_link.h"
#include "device/line_memory.h"
#include "device/outcome.h"
#include "device/serial_port.h"
#include "firmware/firmware_update.h"
#include "font/font_table.h"
#include "platform/link_port.h"
#include "platform/manual_reset_event.h"
#include "platform/sleeper.h"
#include "control/dispatcher_view.h"
#include "control/func_codes.h"
#include "control/message_catalogue.h"

namespace vfd {

class Dispatcher;

// A failure that no result code stands for (a box of the dispatcher's or the batch's own).
inline constexpr int kNoResultCode = -1;
using DispatcherFunction = void (*)(Dispatcher&);

class Dispatcher {
 public:
  // The services and the catalogue must outlive the dispatcher.
  Dispatcher(LinkPort& linkPort, Sleeper& sleeper, DispatcherView& view,
             const MessageCatalogue& catalogue);
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // Runs the function of code; a code without one does nothing. Nothing runs while a
  // firmware update does: it has the line, and busy, until its end.
  void FuncControl(int code);
  // Shows catalogue entry code, with detail (what exactly went wrong) on a line below;
  // returns the pressed button. Hides the glyph editor and the progress window first.
  int ErrControl(int code, const std::string& detail = std::string());
  int ErrControl(const Outcome& outcome) { return ErrControl(outcome.code, outcome.detail); }
  // The file an import reads: the command line's in automation mode, else the user's choice
  // in the open dialog (nothing when cancelled).
  std::optional<std::string> ImportFile(const std::string& filter);
  // A box that reported a failure: the result code behind it (kNoResultCode when it names
  // none) and its text.
  struct ShownFailure {
    int code;
    std::string text;
  };
  // A box of the dispatcher's own (not from the catalogue) that reports a failure; code is
  // the result code behind it, when there is one.
  void ShowFailure(const std::string& text, const std::string& title, int code = kNoResultCode);

  // A box that reports a failure was shown since start (headless exit status).
  bool FailureShown() const { return !failures_.empty(); }
  // Every such box, in order (the steps of a headless run's report).
  const std::vector<ShownFailure>& FailuresShown() const { return failures_; }
  // A display is connected: the device link holds a line.
  bool Linked() const { return deviceLink.IsOpen(); }
  // The outcome of the last scan or connect: why no display was found.
  const Outcome& LastScan() const { return lastScan; }

  DispatcherView& view() { return view_; }
  const MessageCatalogue& catalogue() const { return catalogue_; }

  // --- the session's state ---
  // The line settings at which displays last answered (off with VFDCONFIG_NO_MEMORY=1 or
  // without a usable state folder); the device link uses it. Made before the link.
  std::optional<LineMemory> lineMemory = ThisUsersLineMemory();
  std::string currentPort = "COM1";
  bool automationMode = false;
  std::string commandFileName;  // file of the current command-line switch
  bool busy = false;
  int messageCodePage = 0;     // platform code page of the power-up message; 0 = default
  ManualResetEvent scanEvent;  // reset when connect starts, set when it ends
  DeviceConfig deviceConfig{};
  DeviceLink deviceLink;
  SerialPort serialPort;
  Outcome lastScan;
  // The firmware update in progress (code 14 until its end-of-update handling), or none.
  std::unique_ptr<FirmwareUpdate> firmwareUpdate;
  ManualResetEvent updateEnded;  // set when no update runs (again)
  FontTable fontTable{};  // the user-defined characters being edited
  ResultCode lastFontImport = SUCCESS;  // of code 10: /f writes only a file that loaded
  // The line setting at which the display is expected by the next connect, which tries it
  // first and clears it: the one a settings write just sent, the factory one after
  // set-default. Empty: the remembered one.
  std::string expectedSettings;
  Outcome lastImport;  // of the last settings import (code 6)
  Outcome lastWrite;   // of the last write and the read after it (code 3)

 private:
  DispatcherView& view_;
  const MessageCatalogue& catalogue_;
  std::array<DispatcherFunction, kFuncCodeCount> functions_{};
  std::vector<ShownFailure> failures_;
};

}  // namespace vfd
