// SPDX-License-Identifier: GPL-3.0-or-later
// The link port by handle, on pseudo-terminals.
#include "platform/posix_link_port.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/port_list.h"
#include "pty_pair.h"

namespace vfd {
namespace {

using testing::PtyPair;
using Bytes = std::vector<uint8_t>;

// Short read and write time-outs, so that a Read on a line with nothing waiting ends instead of
// blocking, which the zero-byte read on b below relies on.
constexpr SerialTimeouts kAnsweredTimeouts{30, 30, 20, 30, 20};

TEST(PosixLinkPort, HandlesAddressTheirOwnLines) {
  PtyPair first, second;
  PosixLinkPort port;
  // Two lines on two separate ptys, so any byte that reaches the wrong master shows which handle
  // addressed the wrong line.
  const LinkHandle a = port.Open(first.name());
  const LinkHandle b = port.Open(second.name());
  ASSERT_NE(a, kInvalidLink);
  ASSERT_NE(b, kInvalidLink);
  ASSERT_NE(a, b);
  ASSERT_TRUE(port.SetTimeouts(a, kAnsweredTimeouts));
  ASSERT_TRUE(port.SetTimeouts(b, kAnsweredTimeouts));

  const Bytes frame{0x02, 0xF5, 0x01};
  EXPECT_EQ(port.Write(b, frame.data(), frame.size()), frame.size());
  EXPECT_EQ(second.Receive(8, 1000), frame);
  // A zero wait polls once: nothing written through b may show up at the first pty's master.
  EXPECT_TRUE(first.Receive(8, 0).empty());

  first.Send({0x06});
  Bytes answer(4);
  // Four bytes are asked for but only one was sent, so the read ends on the time-outs and reports
  // 1.
  EXPECT_EQ(port.Read(a, answer.data(), answer.size()), 1u);
  EXPECT_EQ(answer[0], 0x06);
  EXPECT_EQ(port.Read(b, answer.data(), answer.size()), 0u);

  // The text with an unknown parity letter is refused on a handle that is still open.
  EXPECT_TRUE(port.ApplySettings(a, "4800,N,7,1"));
  EXPECT_FALSE(port.ApplySettings(a, "4800,X,7,1"));
  EXPECT_TRUE(port.Purge(a, kPurgeReceive));
  EXPECT_TRUE(port.RaiseDtr(a));
  port.Close(a);
  port.Close(b);
}

// The system reuses a closed descriptor's number at once; a handle never is. A copy of a
// closed handle kept somewhere must not reach the line opened after it.
TEST(PosixLinkPort, AClosedHandleNeverAddressesALineOpenedLater) {
  PtyPair first, second;
  PosixLinkPort port;
  const LinkHandle old = port.Open(first.name());
  ASSERT_NE(old, kInvalidLink);
  port.Close(old);
  const LinkHandle fresh = port.Open(second.name());
  ASSERT_NE(fresh, kInvalidLink);
  // The descriptor number behind old may be reused for the new open, but the handle must differ.
  EXPECT_NE(fresh, old);

  const Bytes frame{0x0C};
  // The stale handle writes nothing; the 50 ms wait below confirms no byte leaked onto the second
  // line.
  EXPECT_EQ(port.Write(old, frame.data(), frame.size()), 0u);
  EXPECT_TRUE(second.Receive(8, 50).empty()) << "nothing reached the new line";
  EXPECT_EQ(port.Write(fresh, frame.data(), frame.size()), 1u);
  EXPECT_EQ(second.Receive(8, 1000), frame);
  port.Close(fresh);
}

TEST(PosixLinkPort, UnknownOrClosedHandlesDoNothing) {
  PtyPair pty;
  PosixLinkPort port;
  const LinkHandle h = port.Open(pty.name());
  ASSERT_NE(h, kInvalidLink);
  port.Close(h);
  uint8_t byte = 0x41;
  // The closed handle, the invalid value and a number never handed out must each be refused by
  // every call.
  for (LinkHandle dead : {h, kInvalidLink, 12345}) {
    SCOPED_TRACE(dead);
    EXPECT_FALSE(port.SetTimeouts(dead, kAnsweredTimeouts));
    EXPECT_FALSE(port.ApplySettings(dead, "9600,n,8,1"));
    EXPECT_FALSE(port.Purge(dead, kPurgeAll));
    EXPECT_FALSE(port.RaiseDtr(dead));
    EXPECT_EQ(port.Write(dead, &byte, 1), 0u);
    EXPECT_EQ(port.Read(dead, &byte, 1), 0u);
    port.Close(dead);  // a second close is harmless
  }
  // Nothing written through a dead handle may have reached the pty that h once addressed.
  EXPECT_TRUE(pty.Receive(1, 0).empty());
}

TEST(PosixLinkPort, OpenFailureReportsWhyAndReopenAfterCloseWorks) {
  PtyPair pty;
  PosixLinkPort port;
  const LinkHandle h = port.Open(pty.name());
  ASSERT_NE(h, kInvalidLink);
  OpenFailure why;
  // The first handle still holds the pty, so a second open of it fails and reports kBusy.
  EXPECT_EQ(port.Open(pty.name(), &why), kInvalidLink);
  EXPECT_EQ(why.error, OpenError::kBusy);
  EXPECT_EQ(port.Open("ttyNoSuchPort7"), kInvalidLink);  // no reason asked for
  port.Close(h);
  // Once h is closed, the same port opens again; the reason is printed only if it does not.
  const LinkHandle again = port.Open(pty.name(), &why);
  EXPECT_NE(again, kInvalidLink) << why.message;
  port.Close(again);
}

TEST(PosixLinkPort, ListPortsEndsWithTheEnvironmentsNames) {
  ASSERT_EQ(setenv(kExtraPortsVariable, "pts/90,pts/91", 1), 0);
  const std::vector<std::string> ports = PosixLinkPort().ListPorts();
  // Unset at once, so that no later test sees these names.
  unsetenv(kExtraPortsVariable);
  ASSERT_GE(ports.size(), 2u);
  // The environment's names come last, in the order they were given.
  EXPECT_EQ(ports[ports.size() - 2], "pts/90");
  EXPECT_EQ(ports.back(), "pts/91");
}

}  // namespace
}  // namespace vfd
