// SPDX-License-Identifier: GPL-3.0-or-later
// The serial ports of the machine, decided from sysfs without opening any of them (an open
// raises DTR), followed by the names in VFDCONFIG_PORTS, through which a simulated display
// on a pseudo-terminal becomes a port.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/port_name.h"
#include "platform/stable_port_name.h"

namespace vfd {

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

// A port as a list shows it to a person: its name, and beside it the stable by-id name that
// stays when a USB adapter comes back under another number.
struct ListedPort {
  std::string name;  // "ttyUSB0"
  std::string byId;  // the link's path, "/dev/serial/by-id/usb-...-if00-port0"; empty if none
  // "ttyUSB0 (usb-...-if00-port0)", or the name alone.
  std::string Description() const;
};

// The ports of names with their by-id names, looked up among the links of byIdFolder.
std::vector<ListedPort> DescribePorts(const std::vector<std::string>& names,
                                      const std::string& byIdFolder = kSerialByIdFolder);

}  // namespace vfd
