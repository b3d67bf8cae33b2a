// The settings file (.cfg): one line of two-digit numbers, then msg=, DL1= and DL2= lines,
// separated by CR LF.
#pragma once

#include <string>
#include <string_view>

#include "device/device_config.h"
#include "device/result_code.h"

namespace vfd {

// SUCCESS, or FILE_WRITE_ERROR when the file cannot be written (an existing file of that
// name is then left as it was).
ResultCode ExportSettings(const std::string& fileName, const DeviceConfig& config);

// SUCCESS, FILE_NOT_EXIST, FILE_EMPTY, or FILE_READ_ERROR for a malformed file; on any
// failure config is exactly as it was. *why, when given, says what was wrong.
ResultCode ImportSettings(const std::string& fileName, DeviceConfig& config,
                          std::string* why = nullptr);

// The same for the file's content, without touching the file system: fileName only names
// the file in *why. (ImportSettings reads the file and hands its bytes here.)
ResultCode ParseSettings(std::string_view text, const std::string& fileName,
                         DeviceConfig& config, std::string* why = nullptr);

}  // namespace vfd
