#include "app/start_arguments.h"

namespace vfd {

StartArguments ReadStartArguments(const std::vector<std::string>& args) {
  StartArguments start;
  for (const std::string& arg : args) {
    if (arg == kHeadlessOption) {
      start.headless = true;
    } else if (arg == kJsonOption) {
      start.json = true;
    } else if (arg == kQuietOption) {
      start.quiet = true;
    } else {
      start.switches.push_back(arg);
    }
  }
  return start;
}

}  // namespace vfd
