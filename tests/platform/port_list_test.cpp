// SPDX-License-Identifier: GPL-3.0-or-later
// The port list from a fake sysfs tree and the environment's extra names, and the check
// that keeps every port name below /dev.
#include "platform/port_list.h"

#include <gtest/gtest.h>

#include "pty_pair.h"
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/port_name.h"

namespace vfd {
namespace {

namespace fs = std::filesystem;

class FakeSysfs : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vfd_sysfs_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  // A tty directory; with a "type" file when type is not null.
  void AddTty(const std::string& name, const char* type = nullptr) {
    fs::create_directories(root_ / name);
    if (type) std::ofstream(root_ / name / "type") << type << "\n";
  }

  std::vector<std::string> List(std::string_view extra = "") {
    return ListSerialPorts(root_.string(), extra);
  }

  fs::path root_;
};

TEST_F(FakeSysfs, ListsSerialDevicesInNaturalOrderGroupedByPrefix) {
  for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyUSB0", "ttyACM1", "ttyACM0", "ttyAMA0",
                           "rfcomm3", "tty0", "tty12", "console", "ptmx", "ttyUSBx",
                           "ttyprintk", "ttyUSB"})
    AddTty(name);
  AddTty("ttyS10", "4");
  AddTty("ttyS2", "4");
  AddTty("ttyS0", "4");
  EXPECT_EQ(List(), (std::vector<std::string>{"rfcomm3", "ttyACM0", "ttyACM1", "ttyAMA0",
                                              "ttyS0", "ttyS2", "ttyS10", "ttyUSB0", "ttyUSB2",
                                              "ttyUSB10"}));
}

TEST_F(FakeSysfs, LeavesOutUartPlaceholders) {
  AddTty("ttyS0", "4");
  AddTty("ttyS1", "0");   // a placeholder: no UART behind it
  AddTty("ttyS2");        // no type file
  AddTty("ttyS3", "junk");
  EXPECT_EQ(List(), (std::vector<std::string>{"ttyS0"}));
}

TEST_F(FakeSysfs, FollowsSymlinkedEntriesAsSysfsHasThem) {
  fs::create_directories(root_ / "devices" / "serial8250" / "ttyS4");
  std::ofstream(root_ / "devices" / "serial8250" / "ttyS4" / "type") << "4\n";
  fs::create_directories(root_ / "class");
  fs::create_directory_symlink(root_ / "devices" / "serial8250" / "ttyS4",
                               root_ / "class" / "ttyS4");
  EXPECT_EQ(ListSerialPorts((root_ / "class").string(), ""),
            (std::vector<std::string>{"ttyS4"}));
}

TEST_F(FakeSysfs, AppendsSafeExtraNamesOnceAfterTheRealPorts) {
  AddTty("ttyUSB0");
  EXPECT_EQ(List(" pts/4,, pts/5 ,pts/4,ttyUSB0,../etc/passwd,/dev/pts/6,pts/../x,"),
            (std::vector<std::string>{"ttyUSB0", "pts/4", "pts/5"}));
}

TEST_F(FakeSysfs, MissingSysfsRootLeavesOnlyTheExtraNames) {
  EXPECT_EQ(ListSerialPorts((root_ / "absent").string(), "pts/7"),
            (std::vector<std::string>{"pts/7"}));
  EXPECT_TRUE(ListSerialPorts((root_ / "absent").string(), "").empty());
}

// Names that cannot be used are named with the reason, without opening anything; a serial
// line (here a pty) has no problem.
TEST(ExtraPortProblems, NameEachNameThatCannotBeUsed) {
  testing::PtyPair pty;
  const std::vector<std::string> problems =
      ExtraPortProblems(pty.name() + ",zero,pts/999999,../etc/passwd");
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0], "VFDCONFIG_PORTS: 'zero' cannot be used: /dev/zero is not a serial device");
  EXPECT_EQ(problems[1], "VFDCONFIG_PORTS: 'pts/999999' cannot be used: there is no /dev/pts/999999");
  EXPECT_EQ(problems[2], "VFDCONFIG_PORTS: '../etc/passwd' cannot be used: not a device name "
                         "below /dev; left out of the port list");
  EXPECT_TRUE(ExtraPortProblems("").empty());
}

// The machine's list: with VFDCONFIG_PORTS_ONLY=1 only the environment's names, so a
// demonstration on a simulated display never probes the machine's own ports.
TEST(MachinePortList, PortsOnlyKeepsTheMachinePortsOut) {
  ASSERT_EQ(setenv("VFDCONFIG_PORTS", "pts/7, pts/3,pts/7", 1), 0);
  ASSERT_EQ(setenv("VFDCONFIG_PORTS_ONLY", "1", 1), 0);
  EXPECT_EQ(ListSerialPorts(), (std::vector<std::string>{"pts/7", "pts/3"}));

  ASSERT_EQ(setenv("VFDCONFIG_PORTS_ONLY", "0", 1), 0);
  const std::vector<std::string> all = ListSerialPorts();
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()),
            (std::vector<std::string>{"pts/7", "pts/3"}));
  unsetenv("VFDCONFIG_PORTS_ONLY");
  unsetenv("VFDCONFIG_PORTS");
}

// The list offers the by-id name beside the port it leads to; ports without one keep their
// name alone.
TEST(DescribePorts, ShowsTheByIdNameBesideThePort) {
  testing::PtyPair adapter;
  testing::PtyPair builtIn;
  char pattern[] = "/tmp/vfd_byid_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path byId = pattern;
  fs::create_symlink("/dev/" + adapter.name(), byId / "usb-Pole_Adapter_A1-if00-port0");

  const std::vector<ListedPort> ports = DescribePorts({adapter.name(), builtIn.name()}, byId);
  fs::remove_all(byId);
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[0].name, adapter.name());
  EXPECT_EQ(ports[0].byId, (byId / "usb-Pole_Adapter_A1-if00-port0").string());
  EXPECT_EQ(ports[0].Description(), adapter.name() + " (usb-Pole_Adapter_A1-if00-port0)");
  EXPECT_EQ(ports[1].byId, "");
  EXPECT_EQ(ports[1].Description(), builtIn.name());
}

TEST(PortName, AcceptsOnlyNamesThatStayBelowDev) {
  struct Case {
    std::string name;
    bool safe;
  };
  const Case cases[] = {
      {"ttyUSB0", true},
      {"pts/4", true},
      {"serial/by-id/usb-Adapter_A1-if00-port0", true},
      {"serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", true},
      {"", false},
      {"/dev/ttyS0", false},
      {"..", false},
      {"../etc/passwd", false},
      {"pts/../../etc/passwd", false},
      {"pts/..", false},
      {"./ttyS0", false},
      {"pts//4", false},
      {"pts/4/", false},
      {"tty S0", false},
      {"ttyS0\n", false},
      {"tty*", false},
      {std::string("tty\0S0", 6), false},
      {std::string(kMaxPortNameLength, 'a'), true},
      {std::string(kMaxPortNameLength + 1, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafePortName(c.name), c.safe) << c.name;
  EXPECT_EQ(DevicePathOf("pts/4"), "/dev/pts/4");
}

}  // namespace
}  // namespace vfd
