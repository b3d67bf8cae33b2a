// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lock_holders.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <charconv>
#include <optional>

#include "platform/split_fields.h"
#include "platform/whole_file.h"

namespace vfd {
namespace {

constexpr size_t kMaxTableBytes = 1024 * 1024;
constexpr size_t kMaxNameBytes = 64;
// In a blocked request the second word is "->" and the later fields move one place to the right.
// Such lines are skipped, since they wait for a lock rather than hold it.
constexpr char kWaiting[] = "->";
// Fields of a line: id, class, advisory or mandatory, read or write, pid, device:inode, ...
constexpr size_t kPidField = 4;
constexpr size_t kNodeField = 5;

template <typename T>
std::optional<T> Number(std::string_view text, int base) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "00:1b:5" is the node.
bool IsNode(std::string_view field, dev_t fileSystem, ino_t node) {
  // Example: "00:1b:5" gives major 0 and minor 0x1b = 27, both read as hex, and inode 5, read as
  // decimal; makedev joins major and minor for the comparison with st_dev.
  const size_t first = field.find(':');
  const size_t second = field.find(':', first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return false;
  const auto devMajor = Number<unsigned>(field.substr(0, first), 16);
  const auto devMinor = Number<unsigned>(field.substr(first + 1, second - first - 1), 16);
  const auto inode = Number<unsigned long long>(field.substr(second + 1), 10);
  return devMajor && devMinor && inode && makedev(*devMajor, *devMinor) == fileSystem &&
         *inode == node;
}

std::string ProcessName(pid_t pid) {
  const WholeFile comm = ReadWholeFile("/proc/" + std::to_string(pid) + "/comm", kMaxNameBytes);
  std::string name = comm.bytes;
  while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
  const std::string process = "process " + std::to_string(pid);
  // When comm yields no name the text is just "process <pid>"; otherwise it reads "<name>, process
  // <pid>".
  return name.empty() ? process : name + ", " + process;
}

}  // namespace

std::vector<pid_t> LockHolders(std::string_view locksText, dev_t fileSystem, ino_t node) {
  std::vector<pid_t> pids;
  while (!locksText.empty()) {
    const size_t end = locksText.find('\n');
    const std::vector<std::string_view> words = SplitWords(locksText.substr(0, end));
    locksText.remove_prefix(end == std::string_view::npos ? locksText.size() : end + 1);
    // Lines without a node field, such as a blank or truncated last line, are skipped.
    if (words.size() <= kNodeField || words[1] == kWaiting) continue;
    const std::optional<pid_t> pid = Number<pid_t>(words[kPidField], 10);
    // Both the pid and the node field must parse; a line that fails either one adds nothing.
    if (pid && IsNode(words[kNodeField], fileSystem, node)) pids.push_back(*pid);
  }
  return pids;
}

std::vector<std::string> ProgramsLocking(const std::string& path) {
  struct stat info {};
  // A path that cannot be stat'ed has no device and inode to match, so no program is reported.
  if (::stat(path.c_str(), &info) != 0) return {};
  const WholeFile table = ReadWholeFile(kLocksTable, kMaxTableBytes);
  std::vector<std::string> programs;
  for (const pid_t pid : LockHolders(table.bytes, info.st_dev, info.st_ino))
    if (pid != ::getpid()) programs.push_back(ProcessName(pid));
  return programs;
}

}  // namespace vfd
