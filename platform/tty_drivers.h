// SPDX-License-Identifier: GPL-3.0-or-later
// Which device numbers belong to a tty driver that carries a serial line, from the kernel's
// table of tty drivers (/proc/tty/drivers). A port's node is checked against it before the
// node is opened: opening some devices acts (a watchdog starts counting down, a log device
// starts a reader), and a node that is no serial line must never get that far.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vfd {

inline constexpr const char* kTtyDriversTable = "/proc/tty/drivers";

// One line of the table: "serial  /dev/ttyS  4  64-111  serial".
struct TtyDriver {
  std::string name;
  unsigned major = 0;
  unsigned minorFirst = 0;
  unsigned minorLast = 0;
  std::string type;  // "serial", "pty:slave", "pty:master", "console", "system..."
};

// The well-formed lines of the table's text, in order; other lines are left out.
std::vector<TtyDriver> ParseTtyDrivers(std::string_view text);

// The driver that serves the device numbers, or nullptr.
const TtyDriver* FindTtyDriver(const std::vector<TtyDriver>& drivers, dev_t device);

// Serial drivers and the slave side of pseudo-terminals carry a line; consoles, the
// controlling terminal, /dev/ptmx and pty masters do not.
bool CarriesSerialLine(const TtyDriver& driver);

enum class NodeCheck { kSerialLine, kNotSerialLine, kNoDriverTable };

// Checks a character device's numbers against the table at tablePath, read afresh (drivers
// come and go with USB adapters). kNoDriverTable when the table cannot be read.
NodeCheck CheckSerialNode(dev_t device, const std::string& tablePath = kTtyDriversTable);

}  // namespace vfd
