// Reading a small file users hand in, whole: refused when it is missing, a folder, not a
// regular file (a pipe or a device would block or never end) or larger than a limit.
#pragma once

#include <cstddef>
#include <string>

namespace vfd {

enum class WholeFileError { kNone, kMissing, kNotRegular, kUnreadable, kTooLarge };

struct WholeFile {
  WholeFileError error = WholeFileError::kNone;
  std::string bytes;  // the content when error is kNone
  std::string why;    // otherwise: the file and what is wrong, in words a person can act on
};

WholeFile ReadWholeFile(const std::string& path, size_t maxBytes);

// Something (a file, a folder, ...) exists at path.
bool PathExists(const std::string& path);

}  // namespace vfd
