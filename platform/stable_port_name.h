// SPDX-License-Identifier: GPL-3.0-or-later
// A name for a port that stays the same when a USB adapter is plugged in again (and comes
// back as ttyUSB1 instead of ttyUSB0): the link that udev keeps for it in /dev/serial/by-id,
// named after the adapter's maker, model and serial number; and, for any port with a device
// behind it, where that device sits in sysfs (the same USB socket gives the same path).
#pragma once

#include <string>

#include "platform/port_name.h"

namespace vfd {

inline constexpr const char* kSerialByIdFolder = "/dev/serial/by-id";

// The path of the link in byIdFolder that leads to the port's device ("/dev/serial/by-id/
// usb-...-if00-port0"); the first in name order when there are several. The port name itself
// when none does (a built-in port, a pseudo-terminal, no such folder) or the name is unsafe.
std::string StablePortName(const std::string& portName,
                           const std::string& byIdFolder = kSerialByIdFolder);

// A port with what identifies it beyond its name; the stable parts are empty where the port
// has none (a pseudo-terminal has neither).
struct PortIdentity {
  std::string name;        // "ttyUSB0"
  std::string byId;        // "/dev/serial/by-id/usb-...-if00-port0"
  std::string devicePath;  // "/sys/devices/pci0000:00/.../usb1/1-2/1-2:1.0"
};

// The port's identity: StablePortName's link (when there is one) and the canonical path of
// sysClassTty/<name>/device, taken without the port's own name at its end (a USB serial
// adapter's port device is named after the tty, ttyUSB0, and that name changes with a
// re-plug; the interface above it stays).
PortIdentity IdentifyPort(const std::string& portName,
                          const std::string& byIdFolder = kSerialByIdFolder,
                          const std::string& sysClassTty = kSysClassTty);

// The same port: by the by-id link when both have one, else by the sysfs device when both
// have one, else by name.
bool SamePort(const PortIdentity& a, const PortIdentity& b);

}  // namespace vfd
