// SPDX-License-Identifier: GPL-3.0-or-later
#include "font/working_copy.h"

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "font/font_file.h"
#include "tests/font/cache_home.h"
#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

using test::CacheHome;

TEST(FontWorkingCopy, LivesInTheUsersWorkFolderAndRoundTrips) {
  test::TempFolder folder;
  CacheHome home(folder.path());
  // With the cache home in the scratch folder, the working copy lies at vfdconfig/Font.tmp beneath
  // it.
  EXPECT_EQ(FontWorkingCopyPath(), folder.path() + "/vfdconfig/Font.tmp");
  EXPECT_FALSE(FontWorkingCopyExists());

  FontTable t;
  // One code gets a glyph and another the disabled flag, so the round trip checks both fields.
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
  // After removal a load reports FILE_NOT_EXIST.
  EXPECT_EQ(LoadFontWorkingCopy(loaded), FILE_NOT_EXIST);
  RemoveFontWorkingCopy();  // nothing left to delete: no harm
}

TEST(FontWorkingCopy, UnusableFolderFailsTheSave) {
  test::TempFolder folder;
  // A plain file stands where the cache home folder should be, so the save cannot make its folder,
  // must fail, and must leave that file as it was.
  const std::string notAFolder = folder.Write("cache", "a file where the folder should be");
  CacheHome home(notAFolder);
  EXPECT_EQ(SaveFontWorkingCopy(FontTable{}), FILE_WRITE_ERROR);
  EXPECT_FALSE(FontWorkingCopyExists());
  EXPECT_EQ(folder.Read("cache"), "a file where the folder should be");
}

}  // namespace
}  // namespace vfd
