// A port is named by its device path below /dev ("ttyUSB0", "pts/4"). Names come from
// the command line, settings and the environment, so each one is checked before it
// becomes a path: it must stay below /dev.
#pragma once

#include <string>
#include <string_view>

namespace vfd {

// True for a non-empty relative name of at most kMaxPortNameLength characters made of
// letters, digits and . _ - + : /, whose components are neither empty, "." nor "..".
bool IsSafePortName(std::string_view name);

// "/dev/" + name; only for names that IsSafePortName accepts.
std::string DevicePathOf(std::string_view name);

inline constexpr size_t kMaxPortNameLength = 200;

}  // namespace vfd
