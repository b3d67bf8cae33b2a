// Finding the display: on one port (Connect) or on every port (AutoScan), first its boot
// loader at 115200, then the 24 line settings of the application firmware. A display found
// leaves its line held by the link; otherwise the link holds none.
#pragma once

#include <cstddef>
#include <string>

#include "device/device_config.h"
#include "device/device_link.h"
#include "device/outcome.h"

namespace vfd {

// Probes one port. SUCCESS: the link holds the line (application or boot mode).
// DEVICE_NOT_FOUND: nothing answered, or the port could not be opened (the detail says why,
// in the open failure's words: busy, no permission, no such port).
Outcome ProbePort(DeviceLink& link, const std::string& portName);

// Scans every port that the link port lists, in order; currentPort names each port tried,
// so afterwards the one where the display was found. portListCount is the number of entries
// in the window's port list, the divisor of the progress percentage (0: the count found now).
// A line still held is closed first. DEVICE_NOT_FOUND carries the reasons of the ports that
// could not be opened, one a line.
Outcome AutoScan(DeviceLink& link, std::string& currentPort, DeviceConfig& config,
                 size_t portListCount);

// Probes currentPort only; a line still held is closed first.
Outcome Connect(DeviceLink& link, const std::string& currentPort, DeviceConfig& config);

}  // namespace vfd
