// The exchanges that move DeviceConfig to and from the display, and the two one-frame
// commands. Synchronous, on the link port, paced by fixed sleeps.
#pragma once

#include "device/device_config.h"
#include "device/device_link.h"
#include "device/result_code.h"

namespace vfd {

// Display to record: variant, settings, message, defaults, 100 ms apart. NOT_CONNECT when
// there is no link, DATA_NOT_READ when a query could not be sent (the line is gone), else
// SUCCESS: a silent display leaves zeros in the settings fields, messageComplete 0 and the
// old message bytes, DL1 and DL2.
ResultCode ReadSettings(DeviceLink& link, DeviceConfig& config);

// Record to display: eight frames 200 ms apart, then the computer's side of the line moves
// to the new settings; if the line refuses them the link is closed and linkHandle made
// invalid. NOT_CONNECT when there is no link, DATA_NOT_WRITE when a frame could not be sent
// (the frames after it are not sent and the line keeps its settings), else SUCCESS.
ResultCode WriteSettings(DeviceLink& link, const DeviceConfig& config);

// Demonstration: SUCCESS, NOT_CONNECT, NOT_SUPPORT_FUNC (command type without a demo) or
// UNKNOW_ERROR (the frame could not be written).
ResultCode RunDemo(DeviceLink& link, const DeviceConfig& config);

// Factory settings: SUCCESS, NOT_CONNECT or UNKNOW_ERROR.
ResultCode SetDefault(DeviceLink& link);

}  // namespace vfd
