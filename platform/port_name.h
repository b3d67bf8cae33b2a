// SPDX-License-Identifier: GPL-3.0-or-later
// A port is named by its device path below /dev ("ttyUSB0", "pts/4"). Names come from
// the command line, settings and the environment, so each one is checked before it
// becomes a path: it must stay below /dev. A user may also give the port as its device path
// or as a link that leads to it (the stable /dev/serial/by-id/ names): ResolvePortArgument
// turns any of those into the name.
#pragma once

#include <string>
#include <string_view>

namespace vfd {

// True for a non-empty relative name of at most kMaxPortNameLength characters made of
// letters, digits and . _ - + : /, whose components are neither empty, "." nor "..".
bool IsSafePortName(std::string_view name);

// "/dev/" + name; only for names that IsSafePortName accepts.
std::string DevicePathOf(std::string_view name);

inline constexpr const char* kDevRoot = "/dev";
// Where the kernel lists the ttys, each with its device behind it.
inline constexpr const char* kSysClassTty = "/sys/class/tty";

// Long enough for any path the system can open ("/dev/" + name within PATH_MAX).
inline constexpr size_t kMaxPortNameLength = 4090;

// The port an argument names, or why it names none.
struct PortResolution {
  std::string name;  // below devRoot: "ttyUSB0", "pts/4"; empty when why says why not
  std::string why;
  bool Ok() const { return !name.empty(); }
};

// Resolves a port as a user gives it: its name in the port list ("ttyUSB0", "pts/4", taken
// below devRoot), its device path ("/dev/ttyUSB0"), or a path that leads to it through links
// ("/dev/serial/by-id/usb-...-if00-port0", of any length). The port is the device the
// argument leads to, named below devRoot; nothing is opened. why names the argument and
// says what is wrong: nothing given, no such port (or a link to one that is gone), a path
// that leads outside devRoot.
PortResolution ResolvePortArgument(std::string_view argument,
                                   const std::string& devRoot = kDevRoot);

}  // namespace vfd
