// The serial ports of the machine, decided from sysfs without opening any of them (an open
// raises DTR), followed by the names in VFDCONFIG_PORTS, through which a simulated display
// on a pseudo-terminal becomes a port.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vfd {

inline constexpr const char* kSysClassTty = "/sys/class/tty";
inline constexpr const char* kExtraPortsVariable = "VFDCONFIG_PORTS";
// Set to 1, the list holds only the names of VFDCONFIG_PORTS: a demonstration or a test on a
// simulated display then never probes the machine's own ports.
inline constexpr const char* kExtraPortsOnlyVariable = "VFDCONFIG_PORTS_ONLY";

// The real ports below sysClassTty: ttyUSB*, ttyACM*, ttyAMA*, rfcomm*, and the ttyS* whose
// "type" file names a UART (placeholders without one read 0). Ordered by prefix, then by
// number (ttyS2 before ttyS10). Then each name of extraPorts (comma-separated, blanks
// around a name ignored) that is safe and not yet listed.
std::vector<std::string> ListSerialPorts(const std::string& sysClassTty,
                                         std::string_view extraPorts);

// The same for this machine: /sys/class/tty and the environment variables.
std::vector<std::string> ListSerialPorts();

// The names of extraPorts that cannot be used, each with why: not a device name below /dev
// (left out of the list), or no serial line at that name (no such node, or a node that is
// no serial device: listed, but opening it fails). Decided without opening any of them.
std::vector<std::string> ExtraPortProblems(std::string_view extraPorts);
// The same for this machine's VFDCONFIG_PORTS; each problem also goes to the trace.
std::vector<std::string> ExtraPortProblems();

}  // namespace vfd
