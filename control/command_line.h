// The argument loop of start-up: carries out the batch switches one after another, each
// through an entry point of the dispatcher, in automation mode. It shows its own boxes
// through the dispatcher's view; it never touches a widget.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/verification.h"
#include "control/dispatcher.h"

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
  explicit CommandLine(Dispatcher& dispatcher) : d_(dispatcher) {}

  // switches: the program's arguments without its name and without --headless. With at
  // least one, automationMode is set while they are carried out.
  LoopEnd Run(const std::vector<std::string>& switches);

  // A switch carried out, the last failure box it showed (nothing when it went well) and
  // the reason of its failure, when the step knows one.
  struct Step {
    std::string argument;
    std::optional<Dispatcher::ShownFailure> failure;
    std::string reason;
    bool interrupted = false;  // a stop request ended it before its end
  };
  // Every switch carried out, in order.
  const std::vector<Step>& Steps() const { return steps_; }
  // The verdict of the last /v carried out; nothing without one.
  const std::optional<Verdict>& LastVerdict() const { return lastVerdict_; }

 private:
  // /p and /a: nothing when a display answered, else why not (the loop is left).
  std::optional<std::string> SelectPortAndConnect(const std::string& argument,
                                                  const std::string& port);
  std::optional<std::string> AutoScan();
  // settingsFile: the value of /v, compared instead of the last /c's file when given.
  void Verify(const std::string& settingsFile);
  void ShowError(const std::string& text, int code = kNoResultCode);

  Dispatcher& d_;
  // The files named by the last /c and /u, when they came at all.
  std::optional<std::string> configPath_;
  std::optional<std::string> firmwarePath_;
  std::vector<Step> steps_;
  std::optional<Verdict> lastVerdict_;
};

}  // namespace vfd
