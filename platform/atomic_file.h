// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file safely: the data go to a temporary file in the same folder, are flushed
// to the disk, and the temporary file is renamed over the target. A failure at any step
// leaves an existing file of that name as it was and removes the temporary file.
#pragma once

#include <string>
#include <string_view>

namespace vfd {

// True on success. On failure *why, when given, names the file, the step and the system's
// reason (e.g. "cannot create a temporary file beside /x/a.cfg: Permission denied").
// A new file gets the permissions 0666 less the umask; a replaced file keeps its own.
bool WriteFileAtomically(const std::string& path, std::string_view data,
                         std::string* why = nullptr);

}  // namespace vfd
