#include "font/working_copy.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "font/font_file.h"
#include "tests/ui_model/temp_folder.h"

namespace vfd {
namespace {

// Points the user's cache folder at a test folder for one test.
class CacheHome {
 public:
  explicit CacheHome(const std::string& path) {
    if (const char* old = std::getenv("XDG_CACHE_HOME")) old_ = old;
    setenv("XDG_CACHE_HOME", path.c_str(), 1);
  }
  ~CacheHome() {
    if (old_) setenv("XDG_CACHE_HOME", old_->c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
  }

 private:
  std::optional<std::string> old_;
};

TEST(FontWorkingCopy, LivesInTheUsersWorkFolderAndRoundTrips) {
  test::TempFolder folder;
  CacheHome home(folder.path());
  EXPECT_EQ(FontWorkingCopyPath(), folder.path() + "/vfdconfig/Font.tmp");
  EXPECT_FALSE(FontWorkingCopyExists());

  FontTable t;
  t.OfCode(0x41).glyph = {0x80, 0, 0, 0, 0x20};
  t.OfCode(0x42).disabled = 1;
  ASSERT_EQ(SaveFontWorkingCopy(t), SUCCESS);
  EXPECT_TRUE(FontWorkingCopyExists());
  EXPECT_EQ(folder.Read("vfdconfig/Font.tmp"), FormatFontFile(t));

  FontTable loaded;
  ASSERT_EQ(LoadFontWorkingCopy(loaded), SUCCESS);
  EXPECT_EQ(loaded, t);

  RemoveFontWorkingCopy();
  EXPECT_FALSE(FontWorkingCopyExists());
  EXPECT_EQ(LoadFontWorkingCopy(loaded), FILE_NOT_EXIST);
  RemoveFontWorkingCopy();  // nothing left to delete: no harm
}

TEST(FontWorkingCopy, UnusableFolderFailsTheSave) {
  test::TempFolder folder;
  const std::string notAFolder = folder.Write("cache", "a file where the folder should be");
  CacheHome home(notAFolder);
  EXPECT_EQ(SaveFontWorkingCopy(FontTable{}), FILE_WRITE_ERROR);
  EXPECT_FALSE(FontWorkingCopyExists());
  EXPECT_EQ(folder.Read("cache"), "a file where the folder should be");
}

}  // namespace
}  // namespace vfd
