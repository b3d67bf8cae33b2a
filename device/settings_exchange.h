// The exchanges that move DeviceConfig to and from the display, and the two one-frame
// commands. Synchronous, on the link port, paced by fixed sleeps.
#pragma once

#include "device/device_config.h"
#include "device/device_link.h"
#include "device/result_code.h"

namespace vfd {

// Display to record: variant, settings, message, defaults, 100 ms apart. NOT_CONNECT when
// there is no link, else SUCCESS (a silent display leaves zeros; see the implementation).
ResultCode ReadSettings(DeviceLink& link, DeviceConfig& config);

// Record to display: eight frames 200 ms apart, then the computer's side of the line moves
// to the new settings. config is unchanged on return; the link may have been dropped.
ResultCode WriteSettings(DeviceLink& link, DeviceConfig& config);

// Demonstration: SUCCESS, NOT_CONNECT, NOT_SUPPORT_FUNC (command type without a demo) or
// UNKNOW_ERROR (the frame could not be written).
ResultCode RunDemo(DeviceLink& link, const DeviceConfig& config);

// Factory settings: SUCCESS, NOT_CONNECT or UNKNOW_ERROR.
ResultCode SetDefault(DeviceLink& link);

}  // namespace vfd
