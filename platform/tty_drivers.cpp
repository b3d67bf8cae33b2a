// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tty_drivers.h"

#include <sys/sysmacros.h>

#include <charconv>

#include "platform/whole_file.h"
#include "platform/split_fields.h"

namespace vfd {
namespace {

// The table is a few dozen lines.
constexpr size_t kMaxTableBytes = 64 * 1024;
// The only two driver types CarriesSerialLine accepts; the comparison is exact, so "pty:master"
// does not match.
constexpr char kSerialType[] = "serial";
constexpr char kPtySlaveType[] = "pty:slave";

// All of text must be one decimal number: empty text, a sign, trailing characters or a value
// beyond unsigned give nullopt.
std::optional<unsigned> Number(std::string_view text) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "name  path  major  minors  type", minors one number or "first-last".
std::optional<TtyDriver> ParseLine(std::string_view line) {
  const std::vector<std::string_view> words = SplitWords(line);
  if (words.size() != 5) return std::nullopt;
  const std::optional<unsigned> major = Number(words[2]);
  // Without a dash the range is one minor ("4" gives 4 to 4); "64-111" gives 64 to 111. An empty
  // side ("-5"), a reversed range ("111-64") or a bad major rejects the line.
  const size_t dash = words[3].find('-');
  const std::optional<unsigned> first = Number(words[3].substr(0, dash));
  const std::optional<unsigned> last =
      dash == std::string_view::npos ? first : Number(words[3].substr(dash + 1));
  if (!major || !first || !last || *last < *first) return std::nullopt;
  return TtyDriver{std::string(words[0]), *major, *first, *last, std::string(words[4])};
}

}  // namespace

// A malformed line is skipped rather than failing the whole table, so the other drivers are still
// found.
std::vector<TtyDriver> ParseTtyDrivers(std::string_view text) {
  std::vector<TtyDriver> drivers;
  for (std::string_view line : SplitTrimmed(text, '\n'))
    if (std::optional<TtyDriver> driver = ParseLine(line)) drivers.push_back(std::move(*driver));
  return drivers;
}

// Drivers are tried in table order, and the first whose major matches and whose minor range holds
// the device's minor is returned.
const TtyDriver* FindTtyDriver(const std::vector<TtyDriver>& drivers, dev_t device) {
  const unsigned devMajor = major(device);
  const unsigned devMinor = minor(device);
  for (const TtyDriver& d : drivers)
    if (d.major == devMajor && devMinor >= d.minorFirst && devMinor <= d.minorLast) return &d;
  return nullptr;
}

bool CarriesSerialLine(const TtyDriver& driver) {
  return driver.type == kSerialType || driver.type == kPtySlaveType;
}

// The table is read on each call, up to 64 KiB; any read failure gives kNoDriverTable, and a
// device that no driver serves gives kNotSerialLine.
NodeCheck CheckSerialNode(dev_t device, const std::string& tablePath) {
  const WholeFile table = ReadWholeFile(tablePath, kMaxTableBytes);
  if (table.error != WholeFileError::kNone) return NodeCheck::kNoDriverTable;
  const std::vector<TtyDriver> drivers = ParseTtyDrivers(table.bytes);
  const TtyDriver* driver = FindTtyDriver(drivers, device);
  return driver && CarriesSerialLine(*driver) ? NodeCheck::kSerialLine : NodeCheck::kNotSerialLine;
}

}  // namespace vfd
