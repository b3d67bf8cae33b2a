// The stable name of a port, found among the links of a by-id folder made for the test, with
// pseudo-terminals as the devices they lead to.
#include "platform/stable_port_name.h"

#include <unistd.h>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vfd
