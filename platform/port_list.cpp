// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/port_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/debug_trace.h"
#include "platform/port_name.h"
#include "platform/split_fields.h"
#include "platform/stable_port_name.h"
#include "platform/tty_drivers.h"

namespace vfd {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSerialPrefixes[] = {"ttyUSB", "ttyACM", "ttyAMA", "rfcomm"};
constexpr const char* kUartPrefix = "ttyS";
constexpr const char* kUartTypeFile = "type";
constexpr int kNoUart = 0;  // the type of a ttyS placeholder

// A tty name with its prefix and trailing number ("ttyS10": "ttyS", 10), for the order.
struct NumberedName {
  std::string name;
  std::string prefix;
  // Kept as a number so that ttyS2 sorts before ttyS10, which a string compare would reverse.
  unsigned long number;
};

// nullopt when the name is not the prefix followed by digits only.
std::optional<NumberedName> SplitNumber(const std::string& name, std::string_view prefix) {
  // The name must be longer than the prefix, so a bare "ttyS" gives nullopt and never reaches
  // stoul with an empty digit string, on which it would throw.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  const std::string digits = name.substr(prefix.size());
  // At most nine digits always fit an unsigned long (999999999 is below 2^32), so stoul cannot
  // throw out_of_range.
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      digits.size() > 9)
    return std::nullopt;
  return NumberedName{name, std::string(prefix), std::stoul(digits)};
}

// A missing type file, or one whose text is no number, fails the extraction and counts as no UART;
// only a nonzero type counts.
bool HasUart(const fs::path& ttyDir) {
  std::ifstream in(ttyDir / kUartTypeFile);
  int type = kNoUart;
  return (in >> type) && type != kNoUart;
}

// The numbered name of a listable tty entry, or nullopt.
std::optional<NumberedName> SerialEntry(const fs::path& entry) {
  const std::string name = entry.filename().string();
  for (const char* prefix : kSerialPrefixes)
    if (auto numbered = SplitNumber(name, prefix)) return numbered;
  if (auto numbered = SplitNumber(name, kUartPrefix); numbered && HasUart(entry))
    return numbered;
  return std::nullopt;
}

std::vector<std::string> SysfsPorts(const std::string& sysClassTty) {
  std::vector<NumberedName> found;
  std::error_code ec;
  // The error_code forms keep filesystem errors from throwing: a folder that cannot be opened, or
  // an error midway, ends the scan with what was found so far.
  for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec))
    if (auto numbered = SerialEntry(it->path())) found.push_back(std::move(*numbered));
  // Prefixes compare as plain strings (rfcomm, ttyACM, ttyAMA, ttyS, ttyUSB), then numbers; the
  // name breaks ties such as ttyS01 and ttyS1, which both carry number 1.
  std::sort(found.begin(), found.end(), [](const NumberedName& a, const NumberedName& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return a.number != b.number ? a.number < b.number : a.name < b.name;
  });
  std::vector<std::string> names;
  for (NumberedName& n : found) names.push_back(std::move(n.name));
  return names;
}

// Why a safe name is no serial line, or nullopt when its node is one (or cannot be told).
std::optional<std::string> NodeProblem(const std::string& name) {
  const std::string path = DevicePathOf(name);
  struct stat node {};
  if (::stat(path.c_str(), &node) != 0) return "there is no " + path;
  // Anything other than a character device is reported, and so is a character device that
  // CheckSerialNode rules out; any other result of that check passes.
  if (!S_ISCHR(node.st_mode) || CheckSerialNode(node.st_rdev) == NodeCheck::kNotSerialLine)
    return path + " is not a serial device";
  return std::nullopt;
}

void AppendExtraPorts(std::string_view extraPorts, std::vector<std::string>& names) {
  // Empty fields, from ",," or a trailing comma, are skipped. Unsafe names only reach the trace. A
  // name already listed, from sysfs or earlier in the variable, is not added again, so each name
  // keeps its first place.
  for (std::string_view field : SplitTrimmed(extraPorts, ',')) {
    const std::string name(field);
    if (name.empty()) continue;
    if (!IsSafePortName(name)) {
      DebugTrace("%s: skipped '%s', not a device name below /dev", kExtraPortsVariable,
                 name.c_str());
      continue;
    }
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
}

}  // namespace

std::vector<std::string> ListSerialPorts(const std::string& sysClassTty,
                                         std::string_view extraPorts) {
  std::vector<std::string> names = SysfsPorts(sysClassTty);
  AppendExtraPorts(extraPorts, names);
  return names;
}

std::vector<std::string> ExtraPortProblems(std::string_view extraPorts) {
  std::vector<std::string> problems;
  for (std::string_view field : SplitTrimmed(extraPorts, ',')) {
    const std::string name(field);
    if (name.empty()) continue;
    std::optional<std::string> why;
    if (!IsSafePortName(name))
      why = "not a device name below /dev; left out of the port list";
    else
      why = NodeProblem(name);
    if (why)
      problems.push_back(std::string(kExtraPortsVariable) + ": '" + name +
                         "' cannot be used: " + *why);
  }
  return problems;
}

std::vector<std::string> ExtraPortProblems() {
  const char* extra = std::getenv(kExtraPortsVariable);
  std::vector<std::string> problems = ExtraPortProblems(extra ? extra : "");
  for (const std::string& problem : problems) DebugTrace("%s", problem.c_str());
  return problems;
}

std::string ListedPort::Description() const {
  // Only the file name of the link is shown: name ttyUSB0 with byId
  // /dev/serial/by-id/usb-X-if00-port0 gives "ttyUSB0 (usb-X-if00-port0)".
  return byId.empty() ? name : name + " (" + fs::path(byId).filename().string() + ")";
}

std::vector<ListedPort> DescribePorts(const std::vector<std::string>& names,
                                      const std::string& byIdFolder) {
  std::vector<ListedPort> ports;
  for (const std::string& name : names) {
    const std::string stable = StablePortName(name, byIdFolder);
    // StablePortName giving back the name itself counts as no by-id link, so byId stays empty.
    ports.push_back({name, stable == name ? std::string() : stable});
  }
  return ports;
}

std::vector<std::string> ListSerialPorts() {
  const char* extra = std::getenv(kExtraPortsVariable);
  const char* only = std::getenv(kExtraPortsOnlyVariable);
  // Only the exact value "1" selects the extra-only list, and its names still pass the safety and
  // duplicate filter; any other value, or none, also scans sysfs.
  if (only && std::string_view(only) == "1") {
    std::vector<std::string> names;
    AppendExtraPorts(extra ? extra : "", names);
    return names;
  }
  return ListSerialPorts(kSysClassTty, extra ? extra : "");
}

}  // namespace vfd
