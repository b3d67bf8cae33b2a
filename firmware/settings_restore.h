// SPDX-License-Identifier: GPL-3.0-or-later
// The last step of an update: the settings the display had before it go back into it. They
// come from this update (read from the display before it) or, when the display was found in
// its boot loader, from the record kept by the update that did not complete
// (pending_settings.h). An update whose settings cannot be restored has not succeeded: the
// display would be left at its factory settings.
#pragma once

#include <optional>

#include "device/device_link.h"
#include "device/outcome.h"
#include "firmware/pending_settings.h"

namespace vfd {

struct SettingsRestore {
  // SUCCESS (the detail says which record went back), or UPDATE_FAIL with the reason.
  Outcome outcome;
  // The record written back, or the one that could not be; none when there was none.
  std::optional<KeptSettings> record;
};

// On the line of the reconnected display: writes own (this update's record) or, without it,
// the record that store keeps for port (PendingSettings::Find), and removes that record from
// store once written. A display that is not back in its application (no line, or its boot
// loader) is written nothing, and the record stays kept for the update that completes it.
// store may be null (no work folder): only own can be restored then.
SettingsRestore RestoreSettings(DeviceLink& link, PendingSettings* store,
                                const PortIdentity& port, const std::optional<KeptSettings>& own);

}  // namespace vfd
