// What the device link tells the window while it works. The core never shows anything:
// ui/ implements these, and the core runs without them (null) in headless code and tests.
#pragma once

#include <array>
#include <string>

namespace vfd {

// The progress window: a percentage and a status text. The window processes its pending
// messages inside ShowProgress, which keeps it alive during a scan.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void ShowProgress(int percent, const std::string& text) = 0;
};

// The command-type choice list of the configuration page, refilled by every settings read
// with the eight entries ("0=POS", ...) of the display's variant.
class CommandTypeSink {
 public:
  virtual ~CommandTypeSink() = default;
  virtual void RefillCommandTypes(const std::array<std::string, 8>& entries) = 0;
};

}  // namespace vfd
