// The settings file (.cfg): one line of two-digit numbers, then msg=, DL1= and DL2= lines,
// separated by CR LF.
#pragma once

#include <string>
#include <string_view>

#include "device/device_config.h"
#include "device/outcome.h"

namespace vfd {

// SUCCESS, or FILE_WRITE_ERROR when the file cannot be written (an existing file of that
// name is then left as it was), with the reason (a value that does not fit the file,
// "No space left on device", ...).
Outcome ExportSettings(const std::string& fileName, const DeviceConfig& config);

// SUCCESS, FILE_NOT_EXIST, FILE_EMPTY, or FILE_READ_ERROR for a malformed file or one that
// cannot be read (a folder, a pipe, no permission), with what was wrong; on any failure
// config is exactly as it was.
Outcome ImportSettings(const std::string& fileName, DeviceConfig& config);

// The same for the file's content, without touching the file system: fileName only names
// the file in the reason. (ImportSettings reads the file and hands its bytes here.)
Outcome ParseSettings(std::string_view text, const std::string& fileName, DeviceConfig& config);

}  // namespace vfd
