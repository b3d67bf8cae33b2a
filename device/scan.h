// Finding the display: on one port (Connect) or on every port (AutoScan), first its boot
// loader at 115200, then the 24 line settings of the application firmware.
#pragma once

#include <cstddef>
#include <string>

#include "device/device_config.h"
#include "device/device_link.h"

namespace vfd {

// Probes one port; returns the open handle (application or boot mode) or kInvalidLink.
LinkHandle ProbePort(DeviceLink& link, const std::string& portName);

// Scans every port that the link port lists, in order; currentPort names each port tried,
// so afterwards the one where the display was found. portListCount is the number of entries
// in the window's port list, the divisor of the progress percentage (0: the count found now).
// A link still held is dropped first. Sets link.linkHandle to the result.
LinkHandle AutoScan(DeviceLink& link, std::string& currentPort, DeviceConfig& config,
                    size_t portListCount);

// Probes currentPort only; a link still held is dropped first. Sets link.linkHandle to the
// result.
LinkHandle Connect(DeviceLink& link, const std::string& currentPort, DeviceConfig& config);

// Closes the handle once and makes link.linkHandle invalid.
void Disconnect(DeviceLink& link, LinkHandle handle);

}  // namespace vfd
