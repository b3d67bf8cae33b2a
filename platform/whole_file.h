// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a whole file that the program is handed (an initialisation file, a settings file,
// a saved display state). Only a regular file is read: a named pipe would wait for a writer
// for good, and a device may never end or may act on being opened. The type is checked
// before the file is opened and again on the open descriptor, which is opened without
// blocking, so that nothing swapped in between can hold the caller.
#pragma once

#include <cstddef>
#include <string>

namespace vfd {

enum class WholeFileError {
  kNone,
  kMissing,     // no such file (or a folder on the way is missing)
  kFolder,      // the name is a folder
  kNotRegular,  // a pipe, a device, a socket
  kTooLarge,    // more than the caller's limit
  kUnreadable,  // no permission, an I/O error
};

struct WholeFile {
  WholeFileError error = WholeFileError::kNone;
  std::string bytes;  // the whole file when error is kNone
  std::string why;    // otherwise: the file's name and what was wrong, for a person
};

WholeFile ReadWholeFile(const std::string& path, size_t maxBytes);

}  // namespace vfd
