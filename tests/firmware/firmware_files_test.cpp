// The firmware files on disk: check, container making, working copy.
#include "firmware/firmware_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/support/temp_folder.h"
#include "test_image.h"

namespace vfd {
namespace {

using test::AsString;
using test::TestImage;

// Each test gets its own folder and one image of 0x2345 bytes from TestImage, the same bytes in
// every test.
class FirmwareFilesTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
  const std::vector<uint8_t> image = TestImage(0x2345);
};

// CheckFile gives FILE_NOT_EXIST for three different causes, so the reason text is the only way to
// tell a missing name, a folder and an oversized file apart.
TEST_F(FirmwareFilesTest, MissingOrUnreadableFileIsNotThere) {
  FileCheck check = CheckFile(folder.File("none.ebin"));
  EXPECT_EQ(check.code, FILE_NOT_EXIST);
  EXPECT_NE(check.reason.find("none.ebin"), std::string::npos) << check.reason;
  std::filesystem::create_directory(folder.File("dir.ebin"));
  check = CheckFile(folder.File("dir.ebin"));
  EXPECT_EQ(check.code, FILE_NOT_EXIST);
  EXPECT_NE(check.reason.find("not a regular file"), std::string::npos) << check.reason;
  // One byte over kMaxFirmwareFileBytes is the smallest size that must be refused.
  folder.Write("huge.bin", std::string(kMaxFirmwareFileBytes + 1, 'x'));
  check = CheckFile(folder.File("huge.bin"));
  EXPECT_EQ(check.code, FILE_NOT_EXIST);
  EXPECT_NE(check.reason.find("larger"), std::string::npos) << check.reason;
}

// A name that exists but cannot be followed is reported as what it is, not as missing.
TEST_F(FirmwareFilesTest, ALoopOfLinksIsReportedAsSuch) {
  const std::string loop = folder.File("loop.ebin");
  // A link that names itself can never be resolved, so the system's own loop error must appear in
  // the reason, not the missing-file text.
  std::filesystem::create_symlink(loop, loop);
  const FileCheck check = CheckFile(loop);
  EXPECT_EQ(check.code, FILE_NOT_EXIST);
  EXPECT_NE(check.reason.find("Too many levels of symbolic links"), std::string::npos)
      << check.reason;
  EXPECT_EQ(check.reason.find("no such file"), std::string::npos) << check.reason;
}

TEST_F(FirmwareFilesTest, ContainerBesideTheImageDecodesToTheImage) {
  std::string name = folder.Write("a.bin", AsString(image));
  const FileCheck check = CheckFile(name);
  ASSERT_EQ(check.code, SUCCESS);
  std::string version = check.version;
  // A null callback is passed because no a.ebin exists yet, so nothing has to be asked;
  // MakeContainer writes the new name back into name.
  ASSERT_EQ(MakeContainer(name, version, nullptr), SUCCESS);
  EXPECT_EQ(name, folder.File("a.ebin"));
  EXPECT_EQ(version, test::kTestVersion);
  // The 22 extra bytes are the 5-byte "$BINE" magic plus the 17-character version.
  EXPECT_EQ(folder.Read("a.ebin").size(), image.size() + 22);
  EXPECT_EQ(folder.Read("a.bin"), AsString(image));  // the image is never changed

  const FileCheck opened = CheckFile(name);
  ASSERT_EQ(opened.code, SUCCESS);
  EXPECT_EQ(opened.kind, FileKind::kContainer);
  EXPECT_EQ(opened.version, test::kTestVersion);
  // The container is read back through the update path, and the decoded image is then written as
  // the working copy, so the test covers the whole trip from container back to plain image.
  const UpdateImage update = ReadUpdateImage(name);
  ASSERT_EQ(update.outcome, SUCCESS) << update.outcome;
  EXPECT_EQ(update.version, test::kTestVersion);
  ASSERT_EQ(PrepareWorkingCopy(update.image, folder.File("BinTemp.bin")), SUCCESS);
  EXPECT_EQ(folder.Read("BinTemp.bin"), AsString(image));
  // The count leaves out the first 0x1000 bytes: 0x2345 is 9029 bytes, minus 4096 gives 4933,
  // ending at offset 0x2344.
  EXPECT_EQ(ProgrammedText(update), std::string(test::kTestVersion) + ": 4933 bytes, 0x1000 to 0x2344");
}

TEST_F(FirmwareFilesTest, ExistingContainerIsReplacedOnlyWhereTheUserSays) {
  const std::string image1 = folder.Write("a.bin", AsString(image));
  struct Case {
    const char* name;
    // The callback gets the name that is already taken. Returning that name replaces the file,
    // returning another name saves there, and nullopt saves nothing.
    std::function<std::optional<std::string>(const std::string&)> choice;
    const char* savedAs;  // nullptr: nothing saved
  };
  const Case cases[] = {
      {"replace", [](const std::string& taken) { return taken; }, "a.ebin"},
      {"another name", [&](const std::string&) { return folder.File("b.ebin"); }, "b.ebin"},
      {"nothing", [](const std::string&) { return std::nullopt; }, nullptr},
  };
  for (const Case& c : cases) {
    // The old container and any b.ebin are reset on each pass, so each case starts from the same
    // files.
    folder.Write("a.ebin", "old container");
    std::filesystem::remove(folder.File("b.ebin"));
    std::string name = image1;
    // The version carries the "PN:" prefix here, which MakeContainer takes as well as the bare
    // form.
    std::string version = "PN:" + std::string(test::kTestVersion);
    std::string asked;
    // Declining still returns SUCCESS; in that case name is left as the image's path.
    ASSERT_EQ(MakeContainer(name, version, [&](const std::string& taken) {
                asked = taken;
                return c.choice(taken);
              }),
              SUCCESS)
        << c.name;
    EXPECT_EQ(asked, folder.File("a.ebin")) << c.name;
    EXPECT_EQ(name, c.savedAs ? folder.File(c.savedAs) : image1) << c.name;
    const bool replaced = c.savedAs && std::string(c.savedAs) == "a.ebin";
    // The old a.ebin keeps its text unless the user chose to replace it.
    EXPECT_EQ(folder.Read("a.ebin") == "old container", !replaced) << c.name;
    if (c.savedAs) {
      EXPECT_EQ(CheckFile(name).code, SUCCESS) << c.name;
    }
  }
}

TEST_F(FirmwareFilesTest, ShortVersionTextMakesNoContainer) {
  std::vector<uint8_t> shortVersion = TestImage(0x1000, 0x1000);
  // The zero byte cuts the version to "PN:7QXWT", five characters after the prefix.
  std::memcpy(shortVersion.data() + 0x100, "PN:7QXWT\0", 9);
  std::string name = folder.Write("s.bin", AsString(shortVersion));
  const FileCheck check = CheckFile(name);
  // CheckFile still accepts the image because only a container needs 17 version characters;
  // MakeContainer then refuses it and leaves no s.ebin behind.
  ASSERT_EQ(check.code, SUCCESS);
  std::string version = check.version;
  const Outcome made = MakeContainer(name, version, nullptr);
  EXPECT_EQ(made, BIN_FILE_FAIL);
  EXPECT_FALSE(std::filesystem::exists(folder.File("s.ebin")));
  EXPECT_NE(made.detail.find("17"), std::string::npos) << made.detail;
}

// The file of an update is read once and refused, with its reason, where it could not be
// programmed: the kinds CheckFile refuses, and images that reach no further than the boot
// loader or do not fit the flash. Sizes count the plain image, in a container after its
// 22-byte header.
TEST_F(FirmwareFilesTest, UpdateImageIsRefusedWithItsReason) {
  // MakeContainerBytes returns an optional, which is dereferenced directly here because every
  // input in the table is valid.
  const auto container = [](const std::vector<uint8_t>& plain) {
    return AsString(*MakeContainerBytes(plain, test::kTestVersion));
  };
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
    ResultCode code;
    const char* reason;  // a fragment of it; nullptr: accepted
  };
  // The limits are checked at their edges. 0xFFF is 4095, one byte below 0x1000. 0x10000 (the
  // whole flash) passes, while 0x10001 (65537) fails, both in a container and as a plain image. A
  // 12-byte prefix stops inside the 22-byte header, and "7QXWT" followed by a zero gives 5 of 17
  // characters.
  const Case cases[] = {
      {"container", "ok.ebin", container(TestImage(0x1000)), SUCCESS, nullptr},
      {"whole flash", "full.bin", AsString(TestImage(0x10000)), SUCCESS, nullptr},
      {"no magic", "m.ebin", "$BINX" + container(TestImage(0x1000)).substr(5), NOT_EBIN_FILE,
       "no \"$BINE\" magic"},
      {"cut in its header", "h.ebin", container(TestImage(0x1000)).substr(0, 12), NOT_EBIN_FILE,
       "truncated: 12 of 22 header bytes"},
      {"short version record", "v.ebin", std::string("$BINE7QXWT\0", 11) + std::string(0x1100, 'x'),
       NOT_EBIN_FILE, "version record too short: 5 of 17"},
      {"another display", "o.ebin", "$BINE7QABC-V2.00-TEST1" + std::string(0x1100, 'x'),
       NOT_EBIN_FILE, "7QABC-V2.00-TEST1 is for another display"},
      {"100 bytes", "small.ebin", container(TestImage(100, 10)), NOT_EBIN_FILE,
       "image below 0x1000 bytes (100)"},
      {"one byte short", "short.ebin", container(TestImage(0xFFF)), NOT_EBIN_FILE,
       "image below 0x1000 bytes (4095)"},
      {"too large", "big.ebin", container(TestImage(0x10001)), NOT_EBIN_FILE,
       "image too large (65537 bytes)"},
      {"image too large", "big.bin", AsString(TestImage(0x10001)), BIN_FILE_FAIL,
       "image too large (65537 bytes)"},
      {"image without version", "n.bin", std::string(0x2000, 'x'), BIN_FILE_FAIL, "no version record"},
      {"neither kind", "f.txt", AsString(TestImage(0x2000)), UNKNOW_ERROR, "neither in .bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UpdateImage update = ReadUpdateImage(folder.Write(c.file, c.bytes));
    EXPECT_EQ(update.outcome, c.code) << update.outcome;
    // Every refusal names the file and gives back no image, so a refused file can never be
    // programmed.
    if (c.reason) {
      EXPECT_NE(update.outcome.detail.find(c.reason), std::string::npos) << update.outcome.detail;
      EXPECT_NE(update.outcome.detail.find(c.file), std::string::npos) << update.outcome.detail;
      EXPECT_TRUE(update.image.empty());
    } else {
      EXPECT_FALSE(update.image.empty());
    }
  }
  // A missing file is reported as FILE_NOT_EXIST with the system's "no such file" text.
  const UpdateImage missing = ReadUpdateImage(folder.File("gone.ebin"));
  EXPECT_EQ(missing.outcome, FILE_NOT_EXIST);
  EXPECT_NE(missing.outcome.detail.find("no such file"), std::string::npos) << missing.outcome;
}

TEST_F(FirmwareFilesTest, FailedWorkingCopyLeavesNoStaleCopy) {
  const std::string stale = folder.Write("BinTemp.bin", "an old image that must never be programmed");
  // Replaced by the new image.
  ASSERT_EQ(PrepareWorkingCopy(image, stale), SUCCESS);
  EXPECT_EQ(folder.Read("BinTemp.bin"), AsString(image));

  // A working copy that cannot be written says why.
  const std::string blocked = folder.Write("file", "a file where a folder should be") + "/BinTemp.bin";
  const Outcome refused = PrepareWorkingCopy(image, blocked);
  EXPECT_EQ(refused, FILE_WRITE_ERROR);
  EXPECT_NE(refused.detail.find(blocked), std::string::npos) << refused.detail;
}

}  // namespace
}  // namespace vfd
