// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vfd {
namespace {

// A failure carries no bytes, only the error kind and the message.
WholeFile Failure(WholeFileError error, std::string why) { return {error, {}, std::move(why)}; }

// What is wrong with a file of this type, or kNone for a regular file.
WholeFile RefusedType(const std::string& path, mode_t mode) {
  // The folder test comes first so that a folder gets its own kind. A default WholeFile (kNone)
  // means the type is accepted.
  if (S_ISDIR(mode)) return Failure(WholeFileError::kFolder, path + " is a folder, not a file");
  if (!S_ISREG(mode))
    return Failure(WholeFileError::kNotRegular,
                   path + " is not a regular file (a pipe, a device or a socket); give a file");
  return {};
}

// A missing name, or a non-folder on the way, is kMissing; any other errno, such as EACCES, is
// kUnreadable with the system's text.
WholeFile OpenFailure(const std::string& path, int error) {
  if (error == ENOENT || error == ENOTDIR)
    return Failure(WholeFileError::kMissing, path + " does not exist");
  return Failure(WholeFileError::kUnreadable, "cannot open " + path + ": " + std::strerror(error));
}

}  // namespace

WholeFile ReadWholeFile(const std::string& path, size_t maxBytes) {
  struct stat info {};
  // stat follows links and checks the type before anything is opened, so a pipe or device named
  // here is never opened.
  if (::stat(path.c_str(), &info) != 0) return OpenFailure(path, errno);
  if (WholeFile refused = RefusedType(path, info.st_mode); refused.error != WholeFileError::kNone)
    return refused;

  // O_NONBLOCK keeps the open of a pipe swapped in after the stat from waiting for a writer;
  // O_NOCTTY keeps a terminal from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return OpenFailure(path, errno);
  WholeFile result;
  // The type is checked again on the open descriptor, since that is the object actually read.
  if (::fstat(fd, &info) != 0) {
    result = Failure(WholeFileError::kUnreadable, "cannot read " + path + ": " + std::strerror(errno));
  } else if (result = RefusedType(path, info.st_mode); result.error == WholeFileError::kNone) {
    // One byte beyond the limit tells a file that is too large from one that fits exactly.
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = Failure(WholeFileError::kUnreadable,
                         "cannot read " + path + ": " + std::strerror(errno));
        break;
      }
      if (n == 0) break;
      result.bytes.append(chunk, static_cast<size_t>(n));
      // The limit is tested after each chunk: with maxBytes 10, a 10-byte file reaches end of file
      // and passes, while an 11-byte one gives kTooLarge.
      if (result.bytes.size() > maxBytes) {
        result = Failure(WholeFileError::kTooLarge,
                         path + " is larger than " + std::to_string(maxBytes) + " bytes");
        break;
      }
    }
  }
  ::close(fd);
  // The descriptor is closed on every path that opened it.
  return result;
}

}  // namespace vfd
