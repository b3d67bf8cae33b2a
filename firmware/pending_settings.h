// The settings read before an update, kept in the user's work folder until they are back in
// the display. An update that fails leaves the display in its boot loader, where its settings
// cannot be read; the update that completes it, in this run of the program or a later one,
// restores the settings kept here instead of nothing. They belong to the port they were read
// on and are used only there.
#pragma once

#include <optional>
#include <string>

#include "device/device_config.h"

namespace vfd {

// False when the work folder cannot be used or the file not written (the update goes on; the
// settings are then restored only if this update completes).
bool KeepPendingSettings(const DeviceConfig& config, const std::string& portName);
// The settings kept for portName, if any and sound.
std::optional<DeviceConfig> PendingSettings(const std::string& portName);
void DropPendingSettings();

}  // namespace vfd
