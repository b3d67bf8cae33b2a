// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own options, --headless, --json and --quiet, taken out of the command line
// before the batch switches see them; whether the window can open at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vfd {

inline constexpr const char* kHeadlessOption = "--headless";
inline constexpr const char* kJsonOption = "--json";
inline constexpr const char* kQuietOption = "--quiet";

struct StartArguments {
  bool headless = false;               // --headless appeared anywhere
  bool json = false;                   // --json appeared anywhere (used with --headless)
  bool quiet = false;                  // --quiet: no progress on standard error
  std::vector<std::string> switches;   // every other argument, in order, for the batch loop
};

// args are argv[1..].
StartArguments ReadStartArguments(const std::vector<std::string>& args);

// Why the window cannot open here: no display server (neither DISPLAY nor WAYLAND_DISPLAY
// set, and no QT_QPA_PLATFORM chosen), with the advice to use --headless. Nothing when it can.
std::optional<std::string> NoWindowReason();

}  // namespace vfd
