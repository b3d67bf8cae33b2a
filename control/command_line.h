// SPDX-License-Identifier: GPL-3.0-or-later
// The argument loop of start-up: carries out the batch switches one after another, each
// through an entry point of the dispatcher, in automation mode. It shows its own boxes
// through the dispatcher's view; it never touches a widget.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/dispatcher.h"
#include "control/found_display.h"
#include "control/verification.h"
#include "platform/stable_port_name.h"

namespace vfd {

enum class LoopEnd {
  kCompleted,  // every argument was looked at
  kLeftEarly,  // /p or /a found no display; the switches after it were dropped
  kQuit,       // /q, or "Exit" chosen while the switches ran: the program ends now
  kStopped,    // a stop request (a signal) came; the switches after it were dropped
};

// The loop's own messages, titled kLoopMessageTitle.
inline constexpr const char* kLoopMessageTitle = "Error";
inline constexpr const char* kInvalidPortText =
    "Serial Port has invaild setting, please confirm the setting!";
inline constexpr const char* kDeviceNotFoundText = "VFD Device Not Found!!";

class CommandLine {
 public:
  explicit CommandLine(Dispatcher& dispatcher, std::string byIdFolder = kSerialByIdFolder)
      : d_(dispatcher), byIdFolder_(std::move(byIdFolder)) {}

  // The lines that are a step's result rather than a box: where /p or /a found the display,
  // what an update programmed and which kept settings it restored. Without a sink they go to
  // the trace only.
  using ResultSink = std::function<void(const std::string&)>;
  void SetResultSink(ResultSink sink) { results_ = std::move(sink); }

  // switches: the program's arguments without its name and without --headless. With at
  // least one, automationMode is set while they are carried out.
  LoopEnd Run(const std::vector<std::string>& switches);

  // A switch carried out, the last failure box it showed (nothing when it went well), the
  // reason of its failure, when the step knows one, and how it ended (code and detail: on
  // success what it did, as "programmed ..." of an update).
  struct Step {
    std::string argument;
    std::optional<Dispatcher::ShownFailure> failure;
    std::string reason;
    bool interrupted = false;  // a stop request ended it before its end
    Outcome outcome;
  };
  // Every switch carried out, in order.
  const std::vector<Step>& Steps() const { return steps_; }
  // The verdict of the last /v carried out; nothing without one.
  const std::optional<Verdict>& LastVerdict() const { return lastVerdict_; }
  // Where the last /p or /a found the display; nothing when none did.
  const std::optional<FoundDisplay>& Found() const { return found_; }

 private:
  // /p and /a: nothing when a display answered, else how it failed (the loop is left).
  // updateFollows: a /u comes later, which finishes the update that a display in its boot
  // loader awaits.
  std::optional<Outcome> SelectPortAndConnect(const std::string& argument,
                                              const std::string& port, bool updateFollows);
  std::optional<Outcome> AutoScan(bool updateFollows);
  // After a display answered: the "found" line; a boot loader that no /u will serve fails.
  std::optional<Outcome> TakeFound(bool updateFollows);
  void Result(const std::string& line);
  // settingsFile: the value of /v, compared instead of the last /c's file when given.
  void Verify(const std::string& settingsFile);
  void ShowError(const std::string& text, int code = kNoResultCode);

  Dispatcher& d_;
  std::string byIdFolder_;
  ResultSink results_;
  std::optional<FoundDisplay> found_;
  // The files named by the last /c and /u, when they came at all.
  std::optional<std::string> configPath_;
  std::optional<std::string> firmwarePath_;
  std::vector<Step> steps_;
  std::optional<Verdict> lastVerdict_;
};

}  // namespace vfd
