// SPDX-License-Identifier: GPL-3.0-or-later
// A port argument as a user gives it, resolved in a /dev tree made for the test (plain files
// stand for the device nodes: nothing is opened), and through links to real pseudo-terminals.
#include "platform/port_name.h"

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "pty_pair.h"
#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

void Link(const std::string& target, const std::string& at) {
  ASSERT_EQ(symlink(target.c_str(), at.c_str()), 0) << at;
}

// A by-id name as long as udev makes them for an adapter with a long model name and serial.
const std::string kLongById = "usb-Pole_Display_Adapter_Company_" + std::string(150, 'X') +
                              "_Serial_0123456789ABCDEF-if00-port0";

class ResolvePort : public ::testing::Test {
 protected:
  ResolvePort() {
    dev.Write("ttyUSB0", "");
    fs::create_directories(dev.File("pts"));
    dev.Write("pts/4", "");
    fs::create_directories(dev.File("serial/by-id"));
    Link("../../ttyUSB0", dev.File("serial/by-id/" + kLongById));
    Link("../../ttyUSB7", dev.File("serial/by-id/usb-Unplugged-if00-port0"));
    Link(outside.path(), dev.File("elsewhere"));
  }
  test::TempFolder dev;
  test::TempFolder outside;
};

TEST_F(ResolvePort, EveryWayOfNamingAPortGivesItsName) {
  struct Case {
    std::string argument;
    const char* name;
  };
  const Case cases[] = {
      {"ttyUSB0", "ttyUSB0"},
      {dev.File("ttyUSB0"), "ttyUSB0"},
      {"pts/4", "pts/4"},
      {dev.File("pts/4"), "pts/4"},
      {dev.File("serial/by-id/" + kLongById), "ttyUSB0"},
      {"serial/by-id/" + kLongById, "ttyUSB0"},
  };
  for (const Case& c : cases) {
    const PortResolution r = ResolvePortArgument(c.argument, dev.path());
    EXPECT_EQ(r.name, c.name) << c.argument << ": " << r.why;
    EXPECT_TRUE(r.Ok());
  }
}

TEST_F(ResolvePort, AnArgumentThatNamesNoPortSaysWhy) {
  struct Case {
    std::string argument;
    std::string why;
  };
  const Case cases[] = {
      {"", "no port given"},
      {"ttyUSB9", "there is no port " + dev.File("ttyUSB9")},
      {dev.File("ttyS42"), "there is no port " + dev.File("ttyS42")},
      {dev.File("serial/by-id/usb-Unplugged-if00-port0"),
       "leads to ../../ttyUSB7, which does not exist: is the adapter plugged in?"},
      {"../etc/passwd", "\"../etc/passwd\" is not a port name"},
      {"tty USB0", "\"tty USB0\" is not a port name"},
      {"/etc/hostname", "which is not a device below " + dev.path()},
      {dev.File("elsewhere"), "which is not a device below " + dev.path()},
      {dev.path(), "which is not a device below " + dev.path()},
  };
  for (const Case& c : cases) {
    const PortResolution r = ResolvePortArgument(c.argument, dev.path());
    EXPECT_FALSE(r.Ok()) << c.argument << " gave " << r.name;
    EXPECT_THAT(r.why, HasSubstr(c.why)) << c.argument;
  }
}

// The machine's own /dev: a link made for a pseudo-terminal, anywhere, leads to its name.
TEST(ResolvePortOnThisMachine, ALinkToAPseudoTerminalGivesItsName) {
  testing::PtyPair pty;
  test::TempFolder links;
  const std::string link = links.File("usb-Pole_Adapter_A1-if00-port0");
  Link("/dev/" + pty.name(), link);
  EXPECT_EQ(ResolvePortArgument(link).name, pty.name());
  EXPECT_EQ(ResolvePortArgument("/dev/" + pty.name()).name, pty.name());
  EXPECT_EQ(ResolvePortArgument(pty.name()).name, pty.name());
}

}  // namespace
}  // namespace vfd
