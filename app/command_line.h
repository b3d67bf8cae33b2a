// The argument loop of start-up: carries out the batch switches one after another on the
// main window, each as one or more functions of its dispatcher, in automation mode.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/verification.h"

namespace vfd {

class Dialogs;
class TForm1;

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
  // dialogs is the one the window shows its boxes with.
  CommandLine(TForm1& form, Dialogs& dialogs) : form_(form), dialogs_(dialogs) {}

  // switches: the program's arguments without its name and without --headless. With at
  // least one, automationMode is set while they are carried out.
  LoopEnd Run(const std::vector<std::string>& switches);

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
  void ShowError(const std::string& text);

  TForm1& form_;
  Dialogs& dialogs_;
  // The files named by the last /c, /u and /f, and whether /c and /u came at all.
  std::string configPath_;
  std::string firmwarePath_;
  std::string fontPath_;
  bool configGiven_ = false;
  bool firmwareGiven_ = false;
  std::optional<Verdict> lastVerdict_;
};

}  // namespace vfd
