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

class FirmwareFilesTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
  const std::vector<uint8_t> image = TestImage(0x2345);
};

TEST_F(FirmwareFilesTest, MissingOrUnreadableFileIsNotThere) {
  std::string why;
  EXPECT_EQ(CheckFile(folder.File("none.ebin"), &why).code, FILE_NOT_EXIST);
  EXPECT_NE(why.find("none.ebin"), std::string::npos) << why;
  std::filesystem::create_directory(folder.File("dir.ebin"));
  EXPECT_EQ(CheckFile(folder.File("dir.ebin"), &why).code, FILE_NOT_EXIST);
  folder.Write("huge.bin", std::string(kMaxFirmwareFileBytes + 1, 'x'));
  EXPECT_EQ(CheckFile(folder.File("huge.bin"), &why).code, FILE_NOT_EXIST);
  EXPECT_NE(why.find("larger"), std::string::npos) << why;
}

// A name that exists but cannot be followed is reported as what it is, not as missing.
TEST_F(FirmwareFilesTest, ALoopOfLinksIsReportedAsSuch) {
  const std::string loop = folder.File("loop.ebin");
  std::filesystem::create_symlink(loop, loop);
  std::string why;
  EXPECT_EQ(CheckFile(loop, &why).code, FILE_NOT_EXIST);
  EXPECT_NE(why.find("Too many levels of symbolic links"), std::string::npos) << why;
  EXPECT_EQ(why.find("no such file"), std::string::npos) << why;
}

TEST_F(FirmwareFilesTest, ContainerBesideTheImageDecodesToTheImage) {
  std::string name = folder.Write("a.bin", AsString(image));
  const FileCheck check = CheckFile(name);
  ASSERT_EQ(check.code, SUCCESS);
  std::string version = check.version;
  ASSERT_EQ(MakeContainer(name, version, nullptr), SUCCESS);
  EXPECT_EQ(name, folder.File("a.ebin"));
  EXPECT_EQ(version, test::kTestVersion);
  EXPECT_EQ(folder.Read("a.ebin").size(), image.size() + 22);
  EXPECT_EQ(folder.Read("a.bin"), AsString(image));  // the image is never changed

  const FileCheck opened = CheckFile(name);
  ASSERT_EQ(opened.code, SUCCESS);
  EXPECT_EQ(opened.kind, FileKind::kContainer);
  EXPECT_EQ(opened.version, test::kTestVersion);
  ASSERT_EQ(PrepareWorkingCopy(name, opened, folder.File("BinTemp.bin")), SUCCESS);
  EXPECT_EQ(folder.Read("BinTemp.bin"), AsString(image));
}

TEST_F(FirmwareFilesTest, ExistingContainerIsReplacedOnlyWhereTheUserSays) {
  const std::string image1 = folder.Write("a.bin", AsString(image));
  struct Case {
    const char* name;
    std::function<std::optional<std::string>(const std::string&)> choice;
    const char* savedAs;  // nullptr: nothing saved
  };
  const Case cases[] = {
      {"replace", [](const std::string& taken) { return taken; }, "a.ebin"},
      {"another name", [&](const std::string&) { return folder.File("b.ebin"); }, "b.ebin"},
      {"nothing", [](const std::string&) { return std::nullopt; }, nullptr},
  };
  for (const Case& c : cases) {
    folder.Write("a.ebin", "old container");
    std::filesystem::remove(folder.File("b.ebin"));
    std::string name = image1;
    std::string version = "PN:" + std::string(test::kTestVersion);
    std::string asked;
    ASSERT_EQ(MakeContainer(name, version, [&](const std::string& taken) {
                asked = taken;
                return c.choice(taken);
              }),
              SUCCESS)
        << c.name;
    EXPECT_EQ(asked, folder.File("a.ebin")) << c.name;
    EXPECT_EQ(name, c.savedAs ? folder.File(c.savedAs) : image1) << c.name;
    const bool replaced = c.savedAs && std::string(c.savedAs) == "a.ebin";
    EXPECT_EQ(folder.Read("a.ebin") == "old container", !replaced) << c.name;
    if (c.savedAs) {
      EXPECT_EQ(CheckFile(name).code, SUCCESS) << c.name;
    }
  }
}

TEST_F(FirmwareFilesTest, ShortVersionTextMakesNoContainer) {
  std::vector<uint8_t> shortVersion = TestImage(0x1000, 0x1000);
  std::memcpy(shortVersion.data() + 0x100, "PN:7QXWT\0", 9);
  std::string name = folder.Write("s.bin", AsString(shortVersion));
  const FileCheck check = CheckFile(name);
  ASSERT_EQ(check.code, SUCCESS);
  std::string version = check.version;
  std::string why;
  EXPECT_EQ(MakeContainer(name, version, nullptr, {}, &why), BIN_FILE_FAIL);
  EXPECT_FALSE(std::filesystem::exists(folder.File("s.ebin")));
  EXPECT_NE(why.find("17"), std::string::npos) << why;
}

TEST_F(FirmwareFilesTest, FailedWorkingCopyLeavesNoStaleCopy) {
  const std::string stale = folder.Write("BinTemp.bin", "an old image that must never be programmed");
  const std::string name = folder.Write("gone.ebin", "");
  FileCheck check{SUCCESS, FileKind::kContainer, std::string(test::kTestVersion)};
  std::filesystem::remove(name);
  EXPECT_EQ(PrepareWorkingCopy(name, check, stale), FILE_NOT_EXIST);
  EXPECT_FALSE(std::filesystem::exists(stale));

  folder.Write("BinTemp.bin", "old");
  folder.Write("changed.ebin", "$BINX not a container any more");
  EXPECT_EQ(PrepareWorkingCopy(folder.File("changed.ebin"), check, stale), NOT_EBIN_FILE);
  EXPECT_FALSE(std::filesystem::exists(stale));

  // An image is copied as it is.
  const std::string imageName = folder.Write("i.bin", AsString(image));
  EXPECT_EQ(PrepareWorkingCopy(imageName, CheckFile(imageName), stale), SUCCESS);
  EXPECT_EQ(folder.Read("BinTemp.bin"), AsString(image));
}

}  // namespace
}  // namespace vfd
