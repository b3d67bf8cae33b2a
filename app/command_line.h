// The argument loop of start-up: carries out the batch switches one after another, each as
// one or more functions of the dispatcher, in automation mode. It drives the dispatcher and
// shows its own boxes through it; it never touches a widget.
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

  // A switch carried out, and the last failure box it showed (nothing when it went well).
  struct Step {
    std::string argument;
    std::optional<Dispatcher::ShownFailure> failure;
  };
  // Every switch carried out, in order.
  const std::vector<Step>& Steps() const { return steps_; }
  // The verdict of the last /v carried out; nothing without one.
  const std::optional<Verdict>& LastVerdict() const { return lastVerdict_; }

 private:
  // Each returns false when the loop must be left.
  bool SelectPortAndConnect(const std::string& argument, const std::string& port);
  void Update(const std::string& argument, const std::string& file);
  void Configure(const std::string& file);
  void Font(const std::string& file);
  void Verify();
  bool AutoScan();
  void ShowError(const std::string& text, int code = kNoResultCode);

  Dispatcher& d_;
  // The files named by the last /c, /u and /f, and whether /c and /u came at all.
  std::string configPath_;
  std::string firmwarePath_;
  std::string fontPath_;
  bool configGiven_ = false;
  bool firmwareGiven_ = false;
  std::vector<Step> steps_;
  std::optional<Verdict> lastVerdict_;
};

}  // namespace vfd
