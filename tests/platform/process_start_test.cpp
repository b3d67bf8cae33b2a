// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process_start.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

#include <gtest/gtest.h>

#include "platform/debug_trace.h"
#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

constexpr int kChildOutputWaitMs = 10000;

// Everything written to the pipe until every writer closed it (or the wait ran out).
std::string ReadUntilClosed(int fd) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kChildOutputWaitMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

TEST(StartProcess, AMissingProgramIsReportedAsNotStarted) {
  TraceCapture trace;
  test::TempFolder folder;
  EXPECT_FALSE(StartProcess(folder.File("no-such-writer"), {"a"}, folder.path()));
  EXPECT_TRUE(trace.Contains("no-such-writer"));
}

TEST(StartProcess, AMissingWorkingDirectoryIsReportedAsNotStarted) {
  test::TempFolder folder;
  EXPECT_FALSE(StartProcess("/bin/true", {}, folder.File("gone")));
}

TEST(StartProcess, StartsAProgramWithoutWaitingForIt) {
  test::TempFolder folder;
  EXPECT_TRUE(StartProcess("/bin/true", {}, folder.path()));
}

TEST(StartProcess, PassesArgumentsAsTheyAreAndEntersTheWorkingDirectory) {
  test::TempFolder folder;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The child's shell is the program under test here, not a shell of ours: the argument
  // with blanks and shell signs must arrive as one word.
  const std::string script = "pwd >&" + std::to_string(fds[1]) + "; printf '%s|' \"$@\" >&" +
                             std::to_string(fds[1]);
  const bool started = StartProcess("/bin/sh", {"-c", script, "sh", "COM1 9600,N,8,1", "$HOME;x"},
                                    folder.path());
  close(fds[1]);
  const std::string output = ReadUntilClosed(fds[0]);
  close(fds[0]);
  ASSERT_TRUE(started);
  EXPECT_EQ(output, folder.path() + "\nCOM1 9600,N,8,1|$HOME;x|");
}

}  // namespace
}  // namespace vfd
