// The LCM firmware variants are updated by a separate writer program: the window frees the
// serial port for it and starts it with the display's firmware text and line settings.
#pragma once

#include <string>
#include <vector>

#include "device/device_config.h"

namespace vfd {

// The writer program, looked up beside the program, then in the installed data folder.
inline constexpr const char* kLcmWriterProgram = "Vennel.exe";

// Its arguments: the firmware text, the port and the line settings, for instance
// {"PN:7QXKRT2(010)", "ttyUSB0", "9600,N,8,1"}. A code outside its table adds nothing to
// the settings text.
std::vector<std::string> LcmWriterArguments(const DeviceConfig& config,
                                            const std::string& currentPort);

}  // namespace vfd
