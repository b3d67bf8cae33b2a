// SPDX-License-Identifier: GPL-3.0-or-later
// The one owner of the line: opening, closing once, and the hand-over to a worker thread.
#include "device/device_link.h"

#include <gtest/gtest.h>

#include <thread>

#include "device/exchange.h"
#include "device/settings_exchange.h"
#include "fake_link_port.h"

namespace vfd {
namespace {

using test::FakeLinkPort;
using Op = FakeLinkPort::Op;

// Only this port has a fake display; "ttyS0" is listed but answers nothing.
constexpr const char* kPort = "ttyUSB0";

class DeviceLinkTest : public ::testing::Test {
 protected:
  DeviceLinkTest() {
    port.ports = {kPort, "ttyS0"};
    port.displays[kPort] = test::FakeDisplay{};
  }

  FakeLinkPort port;
  DeviceLink link{port, port.sleeper()};
};

// Opening a second port closes the first handle exactly once, leaves one line open, and hands out
// a new handle.
TEST_F(DeviceLinkTest, OpeningAnotherPortClosesTheFirstLine) {
  ASSERT_TRUE(link.Open(kPort));
  const LinkHandle first = link.Handle();
  ASSERT_TRUE(link.Open("ttyS0"));
  EXPECT_NE(link.Handle(), first);
  const auto closes = port.CallsOf(Op::kClose);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].handle, first);
  EXPECT_EQ(port.OpenHandles(), 1u);
}

TEST_F(DeviceLinkTest, AFailedOpenSaysWhyAndHoldsNoLine) {
  ASSERT_TRUE(link.Open(kPort));
  // "ttyS0" is listed but unopenable, so the fake reports kBusy, not kNoSuchPort.
  port.unopenable = {"ttyS0"};
  OpenFailure why;
  EXPECT_FALSE(link.Open("ttyS0", &why));
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(link.Handle(), kInvalidLink);
  EXPECT_EQ(why.error, OpenError::kBusy);
  // The earlier line is gone too: a failed open leaves the link with no line at all.
  EXPECT_EQ(port.OpenHandles(), 0u) << "the line held before was closed";
}

// Destroying the link alone must close its line.
TEST_F(DeviceLinkTest, TheLineIsClosedWhenTheLinkEnds) {
  {
    DeviceLink scoped(port, port.sleeper());
    ASSERT_TRUE(scoped.Open(kPort));
  }
  EXPECT_EQ(port.OpenHandles(), 0u);
}

// While a worker thread has the line the window side sees no link and sends nothing; the
// borrower transfers on it; given back, the window side has it again.
TEST_F(DeviceLinkTest, ALentLineIsTheBorrowersUntilGivenBack) {
  ASSERT_TRUE(link.Open(kPort));
  LinkLoan loan = link.Lend();
  ASSERT_TRUE(loan);
  EXPECT_TRUE(link.Lent());
  EXPECT_TRUE(link.IsOpen());
  EXPECT_FALSE(link.Available());
  // A second Lend fails while the first loan is out.
  EXPECT_FALSE(link.Lend()) << "one borrower at a time";

  // Calls are cleared so the check below proves the window-side exchanges returned NOT_CONNECT
  // without touching the port.
  port.ClearCalls();
  DeviceConfig config{};
  EXPECT_EQ(ReadSettings(link, config), NOT_CONNECT);
  EXPECT_EQ(WriteSettings(link, config), NOT_CONNECT);
  EXPECT_TRUE(port.calls().empty());

  // The borrower writes through the link from another thread while it holds the loan, then returns
  // it.
  std::thread borrower([&] {
    const uint8_t clear[] = {0x0C};
    EXPECT_TRUE(Send(link, clear));
    link.GiveBack(std::move(loan));
  });
  borrower.join();
  EXPECT_EQ(port.Written().size(), 1u);
  EXPECT_FALSE(link.Lent());
  EXPECT_TRUE(link.Available());
  // The fake display answers again once the window side has the line back.
  EXPECT_EQ(ReadSettings(link, config), SUCCESS);
}

// The loan's end alone makes the line available; after Close there is nothing to lend.
TEST_F(DeviceLinkTest, ALoanDroppedWithoutGiveBackStillReturnsTheLine) {
  ASSERT_TRUE(link.Open(kPort));
  { LinkLoan loan = link.Lend(); }
  EXPECT_TRUE(link.Available());
  link.Close();
  EXPECT_FALSE(link.Lend()) << "nothing to lend without a line";
}

}  // namespace
}  // namespace vfd
