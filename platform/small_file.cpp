/*
 * Reads a whole file of at most maxBytes into a string and refuses anything but a regular file.
 * The file is opened non-blocking and checked with fstat on the open descriptor, so the check and
 * the read concern the same file. It is then read into a buffer one byte larger than the limit, so
 * a longer file shows as too large without being read in full. Every failure goes through Fail,
 * which empties bytes and fills *why.
 */
#include "platform/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vfd {
namespace {

SmallFileError Fail(SmallFileError error, const std::string& text, std::string& bytes,
                    std::string* why) {
  bytes.clear();
  if (why) *why = text;
  return error;
}

}  // namespace

SmallFileError ReadSmallFile(const std::string& path, size_t maxBytes, std::string& bytes,
                             std::string* why) {
  // O_NONBLOCK: opening a pipe without a writer would otherwise wait for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return Fail(SmallFileError::kMissing, "cannot open " + path + ": " + std::strerror(errno),
                bytes, why);
  struct stat info {};
  SmallFileError error = SmallFileError::kNone;
  std::string text;
  // A folder counts as missing, like a path that cannot be opened; pipes, devices and sockets are
  // refused before any read.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    error = SmallFileError::kMissing;
    text = path + " is not a file";
  } else if (!S_ISREG(info.st_mode)) {
    error = SmallFileError::kNotRegular;
    text = path + " is not a regular file";
  } else {
    bytes.assign(maxBytes + 1, '\0');
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = SmallFileError::kUnreadable;
        text = "cannot read " + path + ": " + std::strerror(errno);
        break;
      }
      // End of file: a file shorter than the buffer stops here with done below its size.
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    // With maxBytes 10, a file of 11 or more bytes fills all 11 places and is reported too large.
    if (error == SmallFileError::kNone && done > maxBytes) {
      error = SmallFileError::kTooLarge;
      text = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    }
  }
  ::close(fd);
  if (error != SmallFileError::kNone) return Fail(error, text, bytes, why);
  return SmallFileError::kNone;
}

}  // namespace vfd
