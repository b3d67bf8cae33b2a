// Reading a whole small file that a user hands in (.luf, .cfg): bounded, and only a regular
// file, so that a pipe or a device named by mistake can never block the window.
#pragma once

#include <cstddef>
#include <string>

namespace vfd {

enum class SmallFileError {
  kNone,
  kMissing,     // no such file, a folder, or it cannot be opened
  kNotRegular,  // a pipe, a device, a socket
  kTooLarge,    // more than maxBytes
  kUnreadable,  // opened, but reading failed
};

// Reads path into bytes. On failure bytes is empty and *why, when given, names the file and
// the reason in words a person can act on.
SmallFileError ReadSmallFile(const std::string& path, size_t maxBytes, std::string& bytes,
                             std::string* why = nullptr);

}  // namespace vfd
