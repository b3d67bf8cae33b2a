// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file (.cfg): one line of two-digit numbers, then msg=, DL1= and DL2= lines,
// separated by CR LF.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "device/device_config.h"
#include "device/outcome.h"

namespace vfd {

// SUCCESS, or FILE_WRITE_ERROR when the file cannot be written (an existing file of that
// name is then left as it was), with the reason (a value that does not fit the file,
// "No space left on device", ...).
Outcome ExportSettings(const std::string& fileName, const DeviceConfig& config);

// The platform code page of each code-page number a file may name (the configuration page's
// list, indexed by the number); a number beyond it, or a 0 entry, is the default code page.
using CodePageNumbers = std::span<const int32_t>;

// SUCCESS, FILE_NOT_EXIST, FILE_EMPTY, or FILE_READ_ERROR for a malformed file or one that
// cannot be read (a folder, a pipe, no permission), with what was wrong; on any failure
// config is exactly as it was.
// The power-up message: a value in well-formed UTF-8 with characters beyond ASCII (typed in
// an editor) is converted to the code page that the file names (through codePages); a
// character that code page lacks refuses the file (FILE_READ_ERROR, the reason names the
// character and the code page). Any other value is taken as the code page's own bytes, as the
// export writes them.
Outcome ImportSettings(const std::string& fileName, DeviceConfig& config,
                       CodePageNumbers codePages = {});

// The same for the file's content, without touching the file system: fileName only names
// the file in the reason. (ImportSettings reads the file and hands its bytes here.)
Outcome ParseSettings(std::string_view text, const std::string& fileName, DeviceConfig& config,
                      CodePageNumbers codePages = {});

}  // namespace vfd
