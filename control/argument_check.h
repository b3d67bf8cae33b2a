// The strict check of a headless run's command line, made before any port is opened: a
// typo must not pass for a switch that was carried out, and a missing file must not be found
// only after the display was half written.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vfd {

// What is wrong with the first argument that is not a well-formed switch, naming it: an
// unknown switch or option, a switch without its separator or value ("/p", "/c:"), a value
// given to a switch that takes none ("/vx"), a file (/u /c /f /l) that is not there.
// Nothing when every argument is fine. arguments: the switches, without the program's own
// options.
std::optional<std::string> FirstArgumentProblem(const std::vector<std::string>& arguments);

}  // namespace vfd
