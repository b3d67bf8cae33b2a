// SPDX-License-Identifier: GPL-3.0-or-later
// The exchanges that move DeviceConfig to and from the display, and the two one-frame
// commands. Synchronous, through the exchange helper (exchange.h), paced by kPauses. Each
// answers NOT_CONNECT when the link holds no line or has lent it to a worker thread.
#pragma once

#include "device/device_config.h"
#include "device/device_link.h"
#include "device/outcome.h"

namespace vfd {

// Display to record: variant, settings, message, defaults, 100 ms apart, each answer waited
// for within kAnswerWaitMs (a late answer is read as its own query's, never the next one's).
// DATA_NOT_READ when a query could not be sent (the line is gone): config is then as it was.
// Else SUCCESS: a silent display leaves zeros in the settings fields, messageComplete 0 and
// the old message bytes, DL1 and DL2.
Outcome ReadSettings(DeviceLink& link, DeviceConfig& config);

// Record to display: eight frames 200 ms apart, then the computer's side of the line moves
// to the new settings. DATA_NOT_WRITE when a frame could not be sent (the frames after it
// are not sent and the line keeps its settings), or when this side could not follow to the
// new settings: then the link is closed and the detail says so. Else SUCCESS.
Outcome WriteSettings(DeviceLink& link, const DeviceConfig& config);

// Demonstration: SUCCESS, NOT_CONNECT, NOT_SUPPORT_FUNC (command type without a demo) or
// UNKNOW_ERROR (the frame could not be written).
Outcome RunDemo(DeviceLink& link, const DeviceConfig& config);

// Factory settings: SUCCESS, NOT_CONNECT or UNKNOW_ERROR.
Outcome SetDefault(DeviceLink& link);

}  // namespace vfd
