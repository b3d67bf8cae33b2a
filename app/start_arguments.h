// The program's own option, --headless, taken out of the command line before the batch
// switches see it.
#pragma once

#include <string>
#include <vector>

namespace vfd {

inline constexpr const char* kHeadlessOption = "--headless";

struct StartArguments {
  bool headless = false;               // --headless appeared anywhere
  std::vector<std::string> switches;   // every other argument, in order, for the batch loop
};

// args are argv[1..].
StartArguments ReadStartArguments(const std::vector<std::string>& args);

}  // namespace vfd
