// SPDX-License-Identifier: GPL-3.0-or-later
// Who holds a port: the processes that hold the exclusive lock (flock) of its device node, from
// the kernel's list of locks (/proc/locks). Programs that open a serial port for exclusive use,
// as this one does, show there; one that only sets TIOCEXCL does not, and a process of another
// user shows without a name.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace vfd {

inline constexpr const char* kLocksTable = "/proc/locks";

// The process ids of the locks on the node (its file system's device and its inode number) in
// the text of the table: "1: FLOCK  ADVISORY  WRITE 1857 00:1b:5 0 EOF", the device as hex
// major:minor. Waiting lockers ("1: -> FLOCK ...") do not hold it.
std::vector<pid_t> LockHolders(std::string_view locksText, dev_t fileSystem, ino_t node);

// "name, process N" for each process other than this one that holds the lock of path, with
// the name from /proc/N/comm when it can be read; empty when nothing is known.
std::vector<std::string> ProgramsLocking(const std::string& path);

}  // namespace vfd
