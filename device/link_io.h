// Sending one frame on the display link.
#pragma once

#include <cstdint>
#include <vector>

#include "device/device_link.h"

namespace vfd {

// True when the whole frame left on link.linkHandle.
bool SendFrame(DeviceLink& link, const std::vector<uint8_t>& frame);

}  // namespace vfd
