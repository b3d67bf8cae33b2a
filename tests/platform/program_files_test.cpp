// The program's own files and private libraries: beside the program (a build folder) before
// the installed data or library folder, laid out here as an installation under a scratch root.
#include "platform/program_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vfd {
namespace {

namespace fs = std::filesystem;

class ProgramFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vfd_program_files_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(ProgramDir());
    fs::create_directories(DataDir());
  }
  void TearDown() override { fs::remove_all(root_); }

  // The install folders of this build (GNUInstallDirs), under the scratch root.
  fs::path ProgramDir() const { return root_ / "usr" / VFD_INSTALL_BINDIR; }
  fs::path DataDir() const { return root_ / "usr" / VFD_INSTALL_DATADIR / "vfdconfig"; }
  fs::path LibraryDir() const { return root_ / "usr" / VFD_INSTALL_LIBDIR / "vfdconfig"; }

  static void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

  fs::path root_;
};

TEST_F(ProgramFilesTest, InstalledDataFolderWhenNothingLiesBesideTheProgram) {
  fs::create_directories(DataDir() / "res");
  Touch(DataDir() / "writer");
  EXPECT_EQ(FindProgramFile(ProgramDir(), "res"), (DataDir() / "res").string());
  EXPECT_EQ(FindProgramFile(ProgramDir(), "writer"), (DataDir() / "writer").string());
}

TEST_F(ProgramFilesTest, BesideTheProgramWinsOverTheInstalledFolder) {
  fs::create_directories(DataDir() / "res");
  fs::create_directories(ProgramDir() / "res");
  EXPECT_EQ(FindProgramFile(ProgramDir(), "res"), (ProgramDir() / "res").string());
}

TEST_F(ProgramFilesTest, NeitherPlaceNamesTheFolderBesideTheProgram) {
  Touch(DataDir() / "other");
  EXPECT_EQ(FindProgramFile(ProgramDir(), "res"), (ProgramDir() / "res").string());
}

// A library is looked for among the libraries, never in the data folder, and the other way round.
TEST_F(ProgramFilesTest, LibrariesBesideTheProgramElseInTheInstalledLibraryFolder) {
  const std::string name = "libvfdconfig-window.so";
  fs::create_directories(LibraryDir());
  Touch(DataDir() / name);
  EXPECT_EQ(FindProgramLibrary(ProgramDir(), name), (ProgramDir() / name).string());
  Touch(LibraryDir() / name);
  EXPECT_EQ(FindProgramLibrary(ProgramDir(), name), (LibraryDir() / name).string());
  Touch(LibraryDir() / "only-a-library");
  EXPECT_EQ(FindProgramFile(ProgramDir(), "only-a-library"),
            (ProgramDir() / "only-a-library").string());
  Touch(ProgramDir() / name);
  EXPECT_EQ(FindProgramLibrary(ProgramDir(), name), (ProgramDir() / name).string());
}

}  // namespace
}  // namespace vfd
