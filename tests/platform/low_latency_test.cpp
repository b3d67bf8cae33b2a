// SPDX-License-Identifier: GPL-3.0-or-later
// Low-latency mode: a pseudo-terminal has none, and a line opened on one works as before.
#include "platform/low_latency.h"

#include <gtest/gtest.h>

#include "platform/serial_line.h"
#include "pty_pair.h"

namespace vfd {
namespace {

TEST(LowLatencyTest, PseudoTerminalHasNoneAndTheLineStillWorks) {
  testing::PtyPair pty;
  EXPECT_FALSE(SetLowLatency(pty.peer(), true));
  std::unique_ptr<SerialLine> line = SerialLine::Open(pty.name());
  ASSERT_TRUE(line);
  const uint8_t byte = 0x42;
  EXPECT_EQ(line->Write(&byte, 1), 1u);
  EXPECT_EQ(pty.Receive(1, 1000), std::vector<uint8_t>{0x42});
  EXPECT_FALSE(SetLowLatency(-1, true));  // no tty at all
}

}  // namespace
}  // namespace vfd
