// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

// Counts every entry in the folder, files and subfolders alike. The tests expect exactly one, so a
// temporary file left beside the target would make the count two.
size_t EntriesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(WriteFileAtomically, CreatesAndReplacesLeavingNoTemporaryFile) {
  test::TempFolder folder;
  const std::string file = folder.File("a.cfg");
  // With mask 027 a newly created file cannot keep group-write or any bits for others, so the 0640
  // checked below is a predictable result. The previous mask is put back right after the call so
  // later code sees the process's usual mask.
  const mode_t previousMask = umask(027);
  const bool created = WriteFileAtomically(file, "first");
  umask(previousMask);
  ASSERT_TRUE(created);
  EXPECT_EQ(folder.Read("a.cfg"), "first");
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // a new file has the user's usual permissions
  // 0604 gives others read access, which the 027 mask would have stripped from a new file. Seeing
  // 0604 after the second write therefore shows the mode was carried over from the replaced file.
  ASSERT_EQ(chmod(file.c_str(), 0604), 0);
  // The six-argument string holds a NUL byte in the middle, so the check shows the contents are
  // written by length and not cut at the NUL.
  ASSERT_TRUE(WriteFileAtomically(file, std::string("sec\0nd", 6)));
  EXPECT_EQ(folder.Read("a.cfg"), std::string("sec\0nd", 6));
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0604u);  // a replaced file keeps its permissions
  EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(WriteFileAtomically, FailureKeepsTheOldFileAndSaysWhy) {
  // Root ignores the folder's missing write permission, so the write would succeed and the test
  // would prove nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  test::TempFolder folder;
  const std::string file = folder.Write("a.cfg", "old contents");
  // 0500 leaves the folder readable but not writable, so no new entry can be created in it. Write
  // permission is restored right after the call, before the checks read the folder.
  ASSERT_EQ(chmod(folder.path().c_str(), 0500), 0);
  std::string why;
  EXPECT_FALSE(WriteFileAtomically(file, "new contents", &why));
  ASSERT_EQ(chmod(folder.path().c_str(), 0700), 0);
  EXPECT_EQ(folder.Read("a.cfg"), "old contents");
  // The reason must name the target path and carry the system's text for EACCES.
  EXPECT_NE(why.find(file), std::string::npos) << why;
  EXPECT_NE(why.find("Permission denied"), std::string::npos) << why;
  EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

// A write that runs out of room half-way (here the file-size limit, which binds root too):
// the old file stays, and the half-written temporary file is gone.
TEST(WriteFileAtomically, AWriteCutShortKeepsTheOldFileAndLeavesNoTemporary) {
  test::TempFolder folder;
  const std::string file = folder.Write("a.cfg", "old contents");
  // The file-size limit and the ignored signal are set in a child process only. The parent keeps
  // its own limits and inspects the folder once the child is done.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    IgnoreFileSizeLimitSignal();  // the write then fails with EFBIG instead of a signal
    // Both the soft and the hard limit are 4 bytes, so a longer content fails part-way into the
    // temporary file.
    const rlimit limit{4, 4};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    std::string why;
    const bool written = WriteFileAtomically(file, "new contents, longer than four bytes", &why);
    // _exit skips atexit handlers and the test framework's teardown in the forked copy. Exit code
    // 0 means the call failed and the reason holds EFBIG's text, 1 means any other outcome, and 2
    // means the limit could not be set.
    _exit(!written && why.find("File too large") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal, such as SIGXFSZ if ignoring it did not take effect, fails here
  // instead of having a meaningless exit status read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-short write was not reported as a failure";
  EXPECT_EQ(folder.Read("a.cfg"), "old contents");
  EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(WriteFileAtomically, ANameWithNoRoomForTheTemporaryNameFailsAndKeepsTheOldFile) {
  test::TempFolder folder;
  // The longest name a folder entry can have: the temporary name beside it cannot exist.
  const std::string name(NAME_MAX - 4, 'n');
  // The name is NAME_MAX - 4 letters plus the four bytes of ".cfg", exactly NAME_MAX bytes long.
  const std::string file = folder.Write(name + ".cfg", "old contents");
  std::string why;
  EXPECT_FALSE(WriteFileAtomically(file, "new contents", &why));
  EXPECT_EQ(folder.Read(name + ".cfg"), "old contents");
  EXPECT_NE(why.find("File name too long"), std::string::npos) << why;
  EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

// The missing intermediate folders are not created. The failure's reason carries ENOENT's text.
TEST(WriteFileAtomically, AMissingFolderIsAFailureWithItsReason) {
  test::TempFolder folder;
  std::string why;
  EXPECT_FALSE(WriteFileAtomically(folder.File("no/such/a.cfg"), "x", &why));
  EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
}

// A regular file cannot be renamed over a directory, so the failure comes at the rename step and
// the reason says so. The single remaining entry is "sub" itself, which shows the temporary file
// was removed.
TEST(WriteFileAtomically, ATargetThatIsAFolderIsNotReplaced) {
  test::TempFolder folder;
  const std::string target = folder.File("sub");
  ASSERT_TRUE(std::filesystem::create_directory(target));
  std::string why;
  EXPECT_FALSE(WriteFileAtomically(target, "x", &why));
  EXPECT_TRUE(std::filesystem::is_directory(target));
  EXPECT_NE(why.find("rename"), std::string::npos) << why;
  EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

}  // namespace
}  // namespace vfd
