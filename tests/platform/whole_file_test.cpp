// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/whole_file.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

// The limit is small, so that the too-large case needs only 17 bytes.
constexpr size_t kLimit = 16;

TEST(WholeFile, ReadsAWholeFileUpToTheLimit) {
  test::TempFolder folder;
  // A file of exactly kLimit bytes is accepted: the limit is inclusive.
  const std::string exact = folder.Write("exact", std::string(kLimit, 'x'));
  WholeFile file = ReadWholeFile(exact, kLimit);
  EXPECT_EQ(file.error, WholeFileError::kNone) << file.why;
  EXPECT_EQ(file.bytes, std::string(kLimit, 'x'));

  // Through a link, and a file holding a zero byte, are read as they stand.
  const std::string target = folder.Write("target", std::string("a\0b", 3));
  // A link to a regular file is followed. The link to a pipe below is refused by the type of its
  // target instead.
  ASSERT_EQ(symlink(target.c_str(), folder.File("link").c_str()), 0);
  file = ReadWholeFile(folder.File("link"), kLimit);
  EXPECT_EQ(file.error, WholeFileError::kNone) << file.why;
  // The length constructor keeps the zero byte, where constructing from a C string would stop
  // after "a".
  EXPECT_EQ(file.bytes, std::string("a\0b", 3));
  // An empty file reads as an empty string.
  EXPECT_EQ(ReadWholeFile(folder.Write("empty", ""), kLimit).bytes, "");
}

// Each case makes a name in the folder; reading it must fail at once with that error and a
// reason that names the file.
struct RefusedCase {
  const char* label;
  WholeFileError error;
  // label names the generated test; make builds the path that ReadWholeFile is then given.
  std::function<std::string(const test::TempFolder&)> make;
};

class RefusedFile : public ::testing::TestWithParam<RefusedCase> {};

// Opening a pipe that has no writer would wait for one, so this test would hang unless such a file
// is refused before any read.
TEST_P(RefusedFile, FailsWithoutBlockingAndSaysWhy) {
  test::TempFolder folder;
  const std::string path = GetParam().make(folder);
  const WholeFile file = ReadWholeFile(path, kLimit);
  EXPECT_EQ(file.error, GetParam().error) << file.why;
  EXPECT_TRUE(file.bytes.empty());
  // Whatever the failure, no bytes are returned, and the reason names the path so that a user can
  // find the file.
  EXPECT_NE(file.why.find(path), std::string::npos) << file.why;
}

// No process ever opens the pipe for writing, so an open for reading would block.
std::string Fifo(const test::TempFolder& folder) {
  const std::string path = folder.File("pipe");
  EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
  return path;
}

std::string FifoBehindALink(const test::TempFolder& folder) {
  const std::string path = folder.File("link-to-pipe");
  // The link itself is fine, so only the pipe it leads to can cause the refusal.
  EXPECT_EQ(symlink(Fifo(folder).c_str(), path.c_str()), 0);
  return path;
}

// A listening socket: opening it fails, but it must be refused by its type first.
std::string Socket(const test::TempFolder& folder) {
  const std::string path = folder.File("socket");
  // bind creates the socket file on disk, and closing the descriptor leaves that name in place.
  // The copy stops one byte short, so the zeroed struct keeps sun_path terminated.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
  return path;
}

// The generator turns each label into the test name, so labels must be unique and fit for gtest
// names.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    ::testing::Values(
        RefusedCase{"Missing", WholeFileError::kMissing,
                    [](const test::TempFolder& f) { return f.File("none"); }},
        RefusedCase{"MissingFolderOnTheWay", WholeFileError::kMissing,
                    [](const test::TempFolder& f) { return f.Write("plain", "x") + "/below"; }},
        RefusedCase{"Folder", WholeFileError::kFolder,
                    [](const test::TempFolder& f) { return f.path(); }},
        RefusedCase{"NamedPipe", WholeFileError::kNotRegular, Fifo},
        RefusedCase{"NamedPipeBehindALink", WholeFileError::kNotRegular, FifoBehindALink},
        RefusedCase{"Socket", WholeFileError::kNotRegular, Socket},
        RefusedCase{"CharacterDevice", WholeFileError::kNotRegular,
                    [](const test::TempFolder&) { return std::string("/dev/zero"); }},
        RefusedCase{"TooLarge", WholeFileError::kTooLarge,
                    [](const test::TempFolder& f) {
                      // 17 bytes, one past the limit.
                      return f.Write("big", std::string(kLimit + 1, 'x'));
                    }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WholeFile, AFileWithoutReadPermissionIsUnreadable) {
  // The superuser reads past mode bits, so a mode of 0 would not lock the file.
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  test::TempFolder folder;
  const std::string path = folder.Write("locked", "[S]\n");
  // Mode 0 takes away read permission; the reason then carries the system's "Permission denied"
  // text.
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  const WholeFile file = ReadWholeFile(path, kLimit);
  EXPECT_EQ(file.error, WholeFileError::kUnreadable);
  EXPECT_NE(file.why.find("Permission denied"), std::string::npos) << file.why;
}

}  // namespace
}  // namespace vfd
