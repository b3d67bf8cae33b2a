// SPDX-License-Identifier: GPL-3.0-or-later
// The stable name of a port, found among the links of a by-id folder made for the test, with
// pseudo-terminals as the devices they lead to.
#include "platform/stable_port_name.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "pty_pair.h"
#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

void Link(const std::string& target, const std::string& at) {
  ASSERT_EQ(symlink(target.c_str(), at.c_str()), 0) << at;
}

TEST(StablePortName, IsTheLinkThatLeadsToThePortsDevice) {
  testing::PtyPair adapter;
  testing::PtyPair other;
  test::TempFolder byId;
  Link("/dev/" + other.name(), byId.File("usb-Other_Adapter-if00-port0"));
  // As udev makes them: relative to the folder (which lies two levels below /).
  Link("../../dev/" + adapter.name(), byId.File("usb-Pole_Adapter_A1-if00-port0"));
  Link("/dev/" + adapter.name(), byId.File("usb-Pole_Adapter_A1-if01-port0"));
  Link("/nonexistent/ttyUSB9", byId.File("usb-Gone-if00-port0"));

  ASSERT_EQ(byId.path().find('/', 1), byId.path().rfind('/'));  // the relative link holds
  EXPECT_EQ(StablePortName(adapter.name(), byId.path()),
            byId.File("usb-Pole_Adapter_A1-if00-port0"));
  EXPECT_EQ(StablePortName(other.name(), byId.path()), byId.File("usb-Other_Adapter-if00-port0"));
}

TEST(StablePortName, IsThePortNameWithoutALinkToIt) {
  testing::PtyPair port;
  testing::PtyPair other;
  test::TempFolder byId;
  Link("/dev/" + other.name(), byId.File("usb-Other_Adapter-if00-port0"));
  EXPECT_EQ(StablePortName(port.name(), byId.path()), port.name());
  EXPECT_EQ(StablePortName(port.name(), byId.File("missing")), port.name());
  EXPECT_EQ(StablePortName("ttyNONE7", byId.path()), "ttyNONE7");
  // A name that would leave /dev is never looked up.
  EXPECT_EQ(StablePortName("../" + other.name(), byId.path()), "../" + other.name());
}

// A fake sysfs: each tty's "device" link leads into a devices tree, as the kernel has it.
class PortIdentityTest : public ::testing::Test {
 protected:
  void Tty(const std::string& name, const std::string& device) {
    std::filesystem::create_directories(sys.File("devices/" + device));
    std::filesystem::create_directories(sys.File("class/tty/" + name));
    Link(sys.File("devices/" + device), sys.File("class/tty/" + name + "/device"));
  }
  PortIdentity Identify(const std::string& name) {
    return IdentifyPort(name, byId.path(), sys.File("class/tty"));
  }
  test::TempFolder sys;
  test::TempFolder byId;
};

// A USB serial adapter's port device carries the tty's name, which a re-plug changes; the
// interface above it is where the adapter sits, and stays.
TEST_F(PortIdentityTest, TheDevicePathLeavesOutTheTtysOwnName) {
  Tty("ttyUSB0", "usb1/1-2/1-2:1.0/ttyUSB0");
  Tty("ttyUSB1", "usb1/1-2/1-2:1.0/ttyUSB1");  // the same adapter after a re-plug
  Tty("ttyACM0", "usb1/1-3/1-3:1.0");           // a modem-class device: the interface itself
  Tty("ttyS0", "platform/serial8250/serial0/serial0:0");
  EXPECT_EQ(Identify("ttyUSB0").devicePath, sys.File("devices/usb1/1-2/1-2:1.0"));
  EXPECT_EQ(Identify("ttyUSB1").devicePath, Identify("ttyUSB0").devicePath);
  EXPECT_EQ(Identify("ttyACM0").devicePath, sys.File("devices/usb1/1-3/1-3:1.0"));
  EXPECT_EQ(Identify("ttyS0").devicePath, sys.File("devices/platform/serial8250/serial0/serial0:0"));
  const PortIdentity none = Identify("pts/4");
  EXPECT_EQ(none.name, "pts/4");
  EXPECT_EQ(none.devicePath, "");
  EXPECT_EQ(none.byId, "");
}

TEST_F(PortIdentityTest, TheByIdLinkIsTakenWhereThereIsOne) {
  testing::PtyPair adapter;
  Link("/dev/" + adapter.name(), byId.File("usb-Pole_Adapter_A1-if00-port0"));
  const PortIdentity port = Identify(adapter.name());
  EXPECT_EQ(port.name, adapter.name());
  EXPECT_EQ(port.byId, byId.File("usb-Pole_Adapter_A1-if00-port0"));
}

TEST(SamePort, StableIdentityFirstThenTheName) {
  struct Case {
    const char* name;
    PortIdentity a;
    PortIdentity b;
    bool same;
  };
  const Case cases[] = {
      {"re-plugged: by-id kept", {"ttyUSB0", "/id/A", "/sys/x"}, {"ttyUSB1", "/id/A", "/sys/y"}, true},
      {"another adapter on the old name", {"ttyUSB0", "/id/A", ""}, {"ttyUSB0", "/id/B", ""}, false},
      {"same socket, no by-id", {"ttyUSB0", "", "/sys/x"}, {"ttyUSB1", "", "/sys/x"}, true},
      {"other socket, no by-id", {"ttyUSB0", "", "/sys/x"}, {"ttyUSB0", "", "/sys/y"}, false},
      {"one side without by-id: the device", {"ttyUSB0", "/id/A", "/sys/x"}, {"ttyUSB3", "", "/sys/x"}, true},
      {"nothing stable: the name", {"pts/4", "", ""}, {"pts/4", "", ""}, true},
      {"nothing stable, other name", {"pts/4", "", ""}, {"pts/5", "", ""}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SamePort(c.a, c.b), c.same) << c.name;
    EXPECT_EQ(SamePort(c.b, c.a), c.same) << c.name;
  }
}

}  // namespace
}  // namespace vfd
