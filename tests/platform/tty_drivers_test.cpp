// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tty_drivers.h"

#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

// As the kernel writes it, with a line of every kind and two that are not well formed.
constexpr char kTable[] =
    "/dev/tty             /dev/tty        5       0 system:/dev/tty\n"
    "/dev/console         /dev/console    5       1 system:console\n"
    "/dev/ptmx            /dev/ptmx       5       2 system\n"
    "/dev/vc/0            /dev/vc/0       4       0 system:vtmaster\n"
    "usbserial            /dev/ttyUSB   188 0-511 serial\n"
    "acm                  /dev/ttyACM   166 0-255 serial\n"
    "serial               /dev/ttyS       4 64-111 serial\n"
    "pty_slave            /dev/pts      136 0-1048575 pty:slave\n"
    "pty_master           /dev/ptm      128 0-1048575 pty:master\n"
    "unknown              /dev/tty        4 1-63 console\n"
    "broken               /dev/x        12 9-3 serial\n"
    "short line\n";

// One device number, the driver expected to claim it and whether that driver carries a serial
// line.
struct NodeCase {
  unsigned major;
  unsigned minor;
  const char* driver;  // nullptr: no driver serves the numbers
  bool serialLine;
};

TEST(TtyDrivers, TheTableTellsWhichNodesCarryASerialLine) {
  const std::vector<TtyDriver> drivers = ParseTtyDrivers(kTable);
  // Twelve lines go in and ten come out: the "broken" line, whose range runs from 9 down to 3, and
  // the "short line" are dropped.
  EXPECT_EQ(drivers.size(), 10u);
  // Major 4 is shared by three lines that differ only by minor: 4:0, 4:1 to 4:63, and 4:64 to
  // 4:111. Both ends of the serial range match, and 4:112, one past it, matches nothing. Major 12
  // finds nothing because its only line was dropped.
  const NodeCase cases[] = {
      {4, 64, "serial", true},          {4, 111, "serial", true},
      {188, 0, "usbserial", true},      {166, 3, "acm", true},
      {136, 7, "pty_slave", true},      {128, 7, "pty_master", false},
      {5, 0, "/dev/tty", false},        {5, 1, "/dev/console", false},
      {5, 2, "/dev/ptmx", false},       {4, 0, "/dev/vc/0", false},
      {4, 1, "unknown", false},         {4, 112, nullptr, false},
      {1, 5, nullptr, false},           {12, 5, nullptr, false},
  };
  for (const NodeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + ":" + std::to_string(c.minor));
    // makedev packs the two numbers into a dev_t, in the form that stat reports for a device node.
    const TtyDriver* driver = FindTtyDriver(drivers, makedev(c.major, c.minor));
    if (c.driver == nullptr) {
      EXPECT_EQ(driver, nullptr);
      continue;
    }
    // Inside a loop ASSERT still ends the whole test, so the pointer is never dereferenced when it
    // is null.
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->name, c.driver);
    EXPECT_EQ(CarriesSerialLine(*driver), c.serialLine);
  }
}

TEST(TtyDrivers, CheckReadsTheTableAndSaysWhenThereIsNone) {
  test::TempFolder folder;
  const std::string table = folder.Write("drivers", kTable);
  // 188:1 falls in the usbserial range 0-511, a serial line.
  EXPECT_EQ(CheckSerialNode(makedev(188, 1), table), NodeCheck::kSerialLine);
  // A number that no line claims is "not a serial line", not an error.
  EXPECT_EQ(CheckSerialNode(makedev(1, 11), table), NodeCheck::kNotSerialLine);
  // A missing table file gives its own answer, kept apart from a number that no line claims.
  EXPECT_EQ(CheckSerialNode(makedev(188, 1), folder.File("none")), NodeCheck::kNoDriverTable);
}

}  // namespace
}  // namespace vfd
