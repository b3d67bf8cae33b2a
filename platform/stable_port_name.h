// A name for a port that stays the same when a USB adapter is plugged in again (and comes
// back as ttyUSB1 instead of ttyUSB0): the link that udev keeps for it in /dev/serial/by-id,
// named after the adapter's maker, model and serial number.
#pragma once

#include <string>

namespace vfd {

inline constexpr const char* kSerialByIdFolder = "/dev/serial/by-id";

// The path of the link in byIdFolder that leads to the port's device ("/dev/serial/by-id/
// usb-...-if00-port0"); the first in name order when there are several. The port name itself
// when none does (a built-in port, a pseudo-terminal, no such folder) or the name is unsafe.
std::string StablePortName(const std::string& portName,
                           const std::string& byIdFolder = kSerialByIdFolder);

}  // namespace vfd
