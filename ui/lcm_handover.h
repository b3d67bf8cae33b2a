// The LCM firmware variants are updated by a separate writer program: the window frees the
// serial port for it and starts it with the display's firmware text and line settings.
#pragma once

#include <string>
#include <vector>

#include "device/device_config.h"

namespace vfd {

// The writer program: the path in the user's settings (LcmWriter/Program, ui/user_settings.h)
// when one is set, else this name looked up beside the program, then in the installed data
// folder.
inline constexpr const char* kLcmWriterProgram = "vfd-lcm-writer";
inline constexpr const char* kLcmWriterSetting = "LcmWriter/Program";

// Its arguments: the firmware text, the port and the line settings, for instance
// {"PN:7QXKRT2(010)", "ttyUSB0", "9600,N,8,1"}. A code outside its table adds nothing to
// the settings text.
std::vector<std::string> LcmWriterArguments(const DeviceConfig& config,
                                            const std::string& currentPort);

// The writer to start: the setting, else the program beside appDir.
std::string LcmWriterPath(const std::string& appDir);

}  // namespace vfd
