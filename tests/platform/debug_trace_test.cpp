// SPDX-License-Identifier: GPL-3.0-or-later
// The trace channel: failure lines, wire lines of a real transfer, long frames.
#include "platform/debug_trace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/serial_line.h"
#include "pty_pair.h"

namespace vfd {
namespace {

// errno is set just before the call. The line consists of four blanks, "... ", the message, and
// that errno's number.
TEST(DebugTrace, FailureLineCarriesTheLastError) {
  TraceCapture capture;
  errno = EIO;
  LogFailure("Erase block 3 failed");
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0], "    ... Erase block 3 failed (LastErr=" + std::to_string(EIO) + ")");
}

// The variable is unset first so the result does not depend on the caller's environment, and it is
// unset again at the end to leave the environment clean. Tracing is on while a TraceCapture exists
// or while the variable is set.
TEST(DebugTrace, EnabledOnlyWhileSomeoneListens) {
  ::unsetenv("VFDCONFIG_TRACE");
  EXPECT_FALSE(TraceEnabled());
  {
    TraceCapture capture;
    EXPECT_TRUE(TraceEnabled());
  }
  EXPECT_FALSE(TraceEnabled());
  ::setenv("VFDCONFIG_TRACE", "1", 1);
  EXPECT_TRUE(TraceEnabled());
  ::unsetenv("VFDCONFIG_TRACE");
}

// Of the 400 bytes written, only the first 259 are kept.
TEST(DebugTrace, LinesAreCutAt259Bytes) {
  TraceCapture capture;
  const std::string longText(400, 'x');
  DebugTrace("%s", longText.c_str());
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0], std::string(259, 'x'));
}

// A capture built without the flag gets no hex dump. TraceCapture(true) gets a wire line for each
// write (">>") and each read ("<<"), naming the port and showing each byte as two upper-case hex
// digits separated by blanks.
TEST(DebugTrace, WireLinesShowPortDirectionAndHexOnlyWhenAskedFor) {
  testing::PtyPair pty;
  auto line = SerialLine::Open(pty.name());
  ASSERT_NE(line, nullptr);
  line->SetTimeouts({.readIntervalMs = 0, .readMultiplierMs = 0, .readConstantMs = 1000});
  const uint8_t frame[] = {0x02, 0xF5, 0x01, 0x00, 0x0A};
  {
    TraceCapture plain;
    line->Write(frame, sizeof frame);
    EXPECT_FALSE(plain.Contains("02 F5"));
  }
  TraceCapture wire(true);
  line->Write(frame, sizeof frame);
  pty.Send({0xAB, 0x0C});
  uint8_t answer[2] = {};
  ASSERT_EQ(line->Read(answer, sizeof answer), 2u);
  EXPECT_TRUE(wire.Contains(" " + pty.name() + " >> 02 F5 01 00 0A"));
  EXPECT_TRUE(wire.Contains(" " + pty.name() + " << AB 0C"));
}

TEST(DebugTrace, LongFramesSplitIntoLinesUnder260Bytes) {
  TraceCapture wire(true);
  const std::vector<uint8_t> page(246, 0xFF);  // one logo page
  TraceWire("ttyUSB0", true, page.data(), page.size());
  const std::vector<std::string> lines = wire.Lines();
  // The 246 bytes split as 64 * 3 + 54.
  ASSERT_EQ(lines.size(), 4u);  // 64 + 64 + 64 + 54 bytes
  size_t bytes = 0;
  for (const std::string& l : lines) {
    EXPECT_LT(l.size(), 260u);
    EXPECT_NE(l.find("ttyUSB0 >> FF"), std::string::npos) << l;
    // After ">> ", n bytes take 3n - 1 characters: two hex digits each, plus a blank between
    // neighbours. Adding 1 and dividing by 3 gives n, for example 191 characters give 192 / 3 =
    // 64.
    bytes += (l.size() - l.find(">> ") - 3 + 1) / 3;
  }
  EXPECT_EQ(bytes, page.size());
}

}  // namespace
}  // namespace vfd
