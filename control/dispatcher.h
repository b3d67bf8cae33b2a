// SPDX-License-Identifier: GPL-3.0-or-later
// The dispatcher: the session's state (the record, the device link, the port object, the
// font table, the pages it shows, the mode) and the functions that act on it. The functions
// come in families, one file each (dispatcher_link.cpp, dispatcher_settings.cpp, ...), listed
// in dispatcher_families.cpp.
//
// Two ways in, one set of functions: FuncControl runs a button's code with what the view
// offers (the selected port, the file the user picks); the entry points below take their
// inputs and return an Outcome, and the command line calls them. Either way the dispatcher
// shows its boxes through its DispatcherView (the window, or the console of a run without a
// screen), and nothing outside control/ changes its state.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/choice_lists.h"
#include "control/dispatcher_view.h"
#include "control/func_codes.h"
#include "control/message_catalogue.h"
#include "control/notification_queue.h"
#include "control/picture_reader.h"
#include "control/settings_pages.h"
#include "control/settings_report.h"
#include "control/verification.h"
#include "device/device_config.h"
#include "device/device_link.h"
#include "device/line_memory.h"
#include "device/outcome.h"
#include "device/serial_port.h"
#include "firmware/firmware_update.h"
#include "font/font_table.h"
#include "logo/logo_compose.h"
#include "platform/link_port.h"
#include "platform/sleeper.h"

namespace vfd {

class Dispatcher;
struct DispatcherState;

// A box's text with the detail (why and where) on a line below, when there is one.
std::string WithDetail(const std::string& text, const std::string& detail);

// A failure that no result code stands for (a box of the dispatcher's or the batch's own).
inline constexpr int kNoResultCode = -1;
using DispatcherFunction = void (*)(Dispatcher&);

// The session's state. Only control/ reaches it (StateOf, dispatcher_families.h).
struct DispatcherState {
  DispatcherState(LinkPort& linkPort, Sleeper& sleeper, const ChoiceLists& lists);

  // The line settings at which displays last answered (off with VFDCONFIG_NO_MEMORY=1 or
  // without a usable state folder); the device link uses it. Made before the link.
  std::optional<LineMemory> lineMemory = ThisUsersLineMemory();
  const ChoiceLists& lists;  // the code-page numbers convert a settings file's message
  std::string currentPort = "COM1";
  bool automationMode = false;
  bool busy = false;
  DeviceConfig deviceConfig{};
  DeviceLink deviceLink;
  SerialPort serialPort;
  SettingsPages pages;
  Outcome lastScan;
  // The firmware update in progress (code 14 until its end-of-update handling), or none.
  std::unique_ptr<FirmwareUpdate> firmwareUpdate;
  // How the last update ended; on success the detail says what was programmed and which
  // kept settings went back.
  Outcome lastUpdate;
  // The programming thread's notifications, in order, for this thread.
  NotificationQueue notifications;
  FontTable fontTable{};  // the user-defined characters being edited
  // The line setting at which the display is expected by the next connect, which tries it
  // first and clears it: the one a settings write just sent, the factory one after
  // set-default. Empty: the remembered one.
  std::string expectedSettings;
  // The composed logo frame (the logo page draws it; white at start).
  LogoCanvas logoCanvas = WhiteLogoCanvas();
};

class Dispatcher {
 public:
  // The services, the catalogue and the lists must outlive the dispatcher.
  Dispatcher(LinkPort& linkPort, Sleeper& sleeper, const MessageCatalogue& catalogue,
             const ChoiceLists& lists);
  // An update still running is stopped; the display stays in its boot loader, where a
  // second update completes it. The link is closed.
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // The view that shows what the dispatcher does: the window or the console. Attached
  // before the first function runs; it must outlive the dispatcher's use of it.
  void AttachView(DispatcherView& view);
  // What reads picture files for SendLogoFile; it must outlive the dispatcher's use of it.
  void AttachPictureReader(PictureReader& reader) { pictureReader_ = &reader; }
  DispatcherView& view() { return *view_; }
  const MessageCatalogue& catalogue() const { return catalogue_; }

  // --- the window's buttons ---
  // Runs the function of code with the view's inputs; a code without one does nothing.
  // Nothing runs while a firmware update does: it has the line, and busy, until its end.
  void FuncControl(int code);
  // A button press: false (and nothing to do) while another action runs; else busy until
  // EndAction, which leaves it set while an update started by the action runs.
  bool BeginAction();
  void EndAction();
  bool Busy() const { return state_.busy; }
  bool AutomationMode() const { return state_.automationMode; }
  // The user went to the "Scan Devices" page: the rest of a batch runs as the user's.
  void LeaveAutomationMode() { state_.automationMode = false; }
  // The programming thread's notifications queued so far, handled in order (the window calls
  // this on its own thread when the queue wakes it through wake, which runs on the
  // programming thread and must only post a call).
  void DeliverNotifications();
  void WakeOnNotification(std::function<void()> wake) { state_.notifications.SetWake(std::move(wake)); }
  // The view goes: nothing wakes it any more, an update still running is stopped (the display
  // stays in its boot loader, where a second update completes it), the link is closed.
  void Shutdown();

  // --- entry points: inputs in, an Outcome out, boxes shown as the functions show them ---
  // While a Batch lives the dispatcher runs in automation mode: no file dialogs, no
  // confirmations, no success boxes; error boxes still appear.
  class Batch {
   public:
    explicit Batch(Dispatcher& d) : d_(d) { d_.state_.automationMode = true; }
    ~Batch() { d_.state_.automationMode = false; }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Dispatcher& d_;
  };
  Outcome Scan();
  Outcome Connect(const std::string& port);
  // Imports the settings file, writes it to the display and connects again at the display's
  // new line settings. A step that fails shows why and ends it.
  Outcome WriteSettingsFile(const std::string& cfg);
  // Imports the font file and writes it to the display.
  Outcome WriteFontFile(const std::string& luf);
  // Checks the container and updates the firmware from it, waiting (blocking on the
  // programming thread's notifications) until the update has ended and the display is
  // connected again.
  Outcome UpdateFirmware(const std::string& file);
  // The display compared with a settings file and a firmware file (either may be absent).
  Verdict Verify(const std::optional<std::string>& cfg, const std::optional<std::string>& firmware);
  // Loads a picture file (any format the picture reader takes) as the logo page places a
  // picture it has just loaded: stretched over the whole 240 x 64 frame.
  Outcome SendLogoFile(const std::string& picture);
  // Composes the picture at placement onto the logo frame, packs it and sends it. A display
  // whose firmware draws no logo refuses before anything is sent.
  Outcome SendLogo(const LogoPicture& picture, const LogoPlacement& placement);

  // Shows catalogue entry code, with detail (what exactly went wrong) on a line below;
  // returns the pressed button. Hides the glyph editor and the progress window first.
  int ErrControl(int code, const std::string& detail = std::string());
  int ErrControl(const Outcome& outcome) { return ErrControl(outcome.code, outcome.detail); }
  // A box that reported a failure: the result code behind it (kNoResultCode when it names
  // none) and its text.
  struct ShownFailure {
    int code;
    std::string text;
  };
  // A box of the dispatcher's own (not from the catalogue) that reports a failure; code is
  // the result code behind it, when there is one.
  void ShowFailure(const std::string& text, const std::string& title, int code = kNoResultCode);
  // A box that reports a failure was shown since start (a headless run's exit status).
  bool FailureShown() const { return !failures_.empty(); }
  // Every such box, in order (the steps of a headless run's report).
  const std::vector<ShownFailure>& FailuresShown() const { return failures_; }

  // Start-up: unsaved font edits of an earlier run are offered back; declined, deleted.
  void OfferFontWorkingCopy();

  // --- what the views show ---
  bool Linked() const { return state_.deviceLink.IsOpen(); }
  // The outcome of the last scan or connect: why no display was found.
  const Outcome& LastScan() const { return state_.lastScan; }
  const std::string& CurrentPort() const { return state_.currentPort; }
  const DeviceConfig& Config() const { return state_.deviceConfig; }
  const DeviceLink& Link() const { return state_.deviceLink; }
  const SettingsPages& Pages() const { return state_.pages; }
  // The report's values as the pages show them, with messageText as the message field.
  ReportInputs ReportValues(const std::string& messageText) const;
  // The ports of this machine, for the port list.
  std::vector<std::string> EnumeratePorts() { return state_.serialPort.EnumeratePorts(); }
  bool UpdateRunning() const { return state_.firmwareUpdate != nullptr; }
  const LogoCanvas& LogoFrame() const { return state_.logoCanvas; }
  // The firmware of the connected display draws a logo (its variant shows the logo page).
  bool DisplayDrawsLogo() const;

  // --- what the views edit in place ---
  // The table the font grid and the glyph editor edit.
  FontTable& EditedFontTable() { return state_.fontTable; }
  const FontTable& EditedFontTable() const { return state_.fontTable; }
  // The configuration page's lists and check box, which the user's choices change.
  SettingsPages& EditedPages() { return state_.pages; }
  // The line, for the hand-over to the external writer program (the display goes to its
  // boot loader and the line is closed).
  DeviceLink& HandOverLink() { return state_.deviceLink; }
  // The progress window that scans and transfers report to (null: none).
  void AttachProgress(ProgressSink* progress) { state_.deviceLink.progress = progress; }
  // What asks the run to stop (a run without a screen: its signals). Transfers end after the
  // frame on the wire; a firmware update goes on to its end unless asked twice, then ends
  // after its current block with the display in its boot loader. Must outlive the dispatcher.
  void AttachStop(const StopRequest& stop) { state_.deviceLink.stop = &stop; }
  bool StopRequested() const { return state_.deviceLink.StopRequested(); }
  // A new logo frame: white, as "Load Bitmap" starts over.
  void ClearLogoFrame() { state_.logoCanvas = WhiteLogoCanvas(); }

 private:
  friend DispatcherState& StateOf(Dispatcher& d);

  // Ends the running update after its current block, leaving the display in its boot loader.
  Outcome StopUpdate(const std::string& file);

  // Every settings read refills the command-type list of the pages; the view redraws it.
  class CommandTypesToPages final : public CommandTypeSink {
   public:
    explicit CommandTypesToPages(Dispatcher& d) : d_(d) {}
    void RefillCommandTypes(const std::array<std::string, 8>& entries) override;

   private:
    Dispatcher& d_;
  };

  DispatcherState state_;
  CommandTypesToPages commandTypes_{*this};
  DispatcherView* view_ = nullptr;
  PictureReader* pictureReader_ = nullptr;
  const MessageCatalogue& catalogue_;
  std::array<DispatcherFunction, kFuncCodeCount> functions_{};
  std::vector<ShownFailure> failures_;
};

}  // namespace vfd
