// The program's own options, --headless, --json and --quiet, taken out of the command line before the
// batch switches see them.
#pragma once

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

}  // namespace vfd
