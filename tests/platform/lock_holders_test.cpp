// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lock_holders.h"

#include <sys/sysmacros.h>

#include <gtest/gtest.h>

namespace vfd {
namespace {

// The table follows the /proc/locks layout: id, type, mode, access, pid, major:minor:inode, and
// range. A "->" line is a waiter and the malformed line is skipped. Holders come out in table
// order.
TEST(LockHolders, TheTableNamesTheProcessesHoldingANodesLock) {
  const char* table =
      "1: FLOCK  ADVISORY  WRITE 1857 00:1b:5 0 EOF\n"
      "1: -> FLOCK  ADVISORY  WRITE 1900 00:1b:5 0 EOF\n"  // waits, holds nothing
      "2: FLOCK  ADVISORY  WRITE 1832 00:1b:4 0 EOF\n"
      "3: POSIX  ADVISORY  WRITE 700 fd:01:5 0 EOF\n"      // another file system
      "4: OFDLCK ADVISORY  READ  812 00:1b:5 10 20\n"
      "broken line\n";
  // makedev(0, 0x1b) matches "00:1b", since the table writes device numbers in hex. The POSIX lock
  // on fd:01 has the same inode 5 but another device, so pid 700 is left out.
  EXPECT_EQ(LockHolders(table, makedev(0, 0x1b), 5), (std::vector<pid_t>{1857, 812}));
  EXPECT_EQ(LockHolders(table, makedev(0, 0x1b), 4), (std::vector<pid_t>{1832}));
  EXPECT_TRUE(LockHolders(table, makedev(0, 0x1b), 6).empty());
  EXPECT_TRUE(LockHolders("", makedev(0, 0x1b), 5).empty());
}

}  // namespace
}  // namespace vfd
