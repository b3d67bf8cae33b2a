// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace vfd {
namespace {

constexpr mode_t kNewFileMode = 0666;

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates a new file beside path with a name nobody else uses. The kernel applies the umask
// to kNewFileMode, as for any file the user creates (reading the umask would mean changing
// it for every thread of the process).
int CreateTemporaryBeside(const std::string& path, std::string& temp) {
  constexpr int kAttempts = 16;
  std::random_device random;
  for (int i = 0; i < kAttempts; ++i) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    temp = path + suffix;
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The rename is durable only once the folder's entry is on the disk. Failing to sync the
// folder (some file systems refuse) does not undo a completed replacement.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* why) {
  std::string failure;
  std::string temp;
  const int fd = CreateTemporaryBeside(path, temp);
  if (fd < 0) {
    if (why) *why = Reason("cannot create a temporary file beside " + path);
    return false;
  }
  // A replaced file keeps its permissions; a new one has the user's usual ones.
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0 && fchmod(fd, existing.st_mode & 07777) != 0)
    failure = Reason("cannot set the permissions of " + temp);
  else if (!WriteAll(fd, data))
    failure = Reason("cannot write " + temp);
  else if (fsync(fd) != 0)
    failure = Reason("cannot flush " + temp + " to the disk");
  if (close(fd) != 0 && failure.empty()) failure = Reason("cannot close " + temp);
  if (failure.empty() && rename(temp.c_str(), path.c_str()) != 0)
    failure = Reason("cannot rename " + temp + " to " + path);
  if (!failure.empty()) {
    unlink(temp.c_str());
    if (why) *why = failure;
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}

}  // namespace vfd
