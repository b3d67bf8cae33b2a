/*
 * Checks where the private work folder lands and when it is refused. The base is XDG_CACHE_HOME,
 * or HOME/.cache when that variable is unset or relative, and "vfdconfig" below it is made with
 * mode 0700. A link, a plain file or a folder that others may write, standing where that folder
 * belongs, makes WorkFolder return no path and give a reason. Environment sets both variables for
 * the span of one test and puts them back when it is destroyed.
 */
#include "platform/work_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

// Sets XDG_CACHE_HOME and HOME for one test and puts the old values back.
class Environment {
 public:
  // Each old value is kept before it is overwritten, so the destructor can put back exactly what
  // was there.
  Environment(const char* cache, const char* home) {
    Keep("XDG_CACHE_HOME", cache, oldCache_);
    Keep("HOME", home, oldHome_);
  }
  // Runs also when an ASSERT leaves the test early, so no test's variables reach the next.
  ~Environment() {
    Restore("XDG_CACHE_HOME", oldCache_);
    Restore("HOME", oldHome_);
  }

 private:
  // A variable that was unset leaves old empty, so Restore unsets it again rather than setting it
  // to an empty string; a null value unsets the variable for the test.
  static void Keep(const char* name, const char* value, std::optional<std::string>& old) {
    if (const char* now = std::getenv(name)) old = now;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  static void Restore(const char* name, const std::optional<std::string>& old) {
    if (old) {
      setenv(name, old->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> oldCache_;
  std::optional<std::string> oldHome_;
};

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

TEST(WorkFolder, IsMadePrivateBelowTheCacheFolder) {
  test::TempFolder folder;
  const std::string cache = folder.File("cache");
  // HOME points nowhere, so a path that came from a fallback to HOME could not be made; a success
  // therefore comes from XDG_CACHE_HOME.
  Environment env(cache.c_str(), "/nonexistent-home");
  // With no umask the folder gets whatever mode the code asks for, so finding 0700 shows that the
  // code itself asks for 0700.
  const mode_t previousMask = umask(0);  // the folder must not depend on a lax umask
  const std::optional<std::string> made = WorkFolder();
  umask(previousMask);
  ASSERT_TRUE(made);
  EXPECT_EQ(*made, cache + "/vfdconfig");
  EXPECT_TRUE(S_ISDIR(ModeOf(*made)));
  EXPECT_EQ(ModeOf(*made) & 0777, 0700u);
  EXPECT_EQ(WorkFile("Font.tmp"), cache + "/vfdconfig/Font.tmp");
}

TEST(WorkFolder, FallsBackToHomeWhenTheCacheVariableIsUnsetOrRelative) {
  test::TempFolder folder;
  // A null pointer unsets the variable; the second pass finds the folder already made by the first
  // and must still name it.
  for (const char* cache : {static_cast<const char*>(nullptr), "relative/cache"}) {
    Environment env(cache, folder.path().c_str());
    EXPECT_EQ(WorkFolder(), folder.path() + "/.cache/vfdconfig") << (cache ? cache : "unset");
  }
}

TEST(WorkFolder, RefusesALinkAFileAndAFolderOthersMayWrite) {
  struct Case {
    const char* name;
    void (*plant)(const std::string& at, const std::string& elsewhere);
    const char* whyContains;
  };
  const Case cases[] = {
      {"link", [](const std::string& at, const std::string& elsewhere) {
         ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
         // The link leads to a private folder and is still refused: the name itself must be a
         // folder, not lead to one.
         ASSERT_EQ(symlink(elsewhere.c_str(), at.c_str()), 0);
       }, "is not a folder"},
      {"file", [](const std::string& at, const std::string&) {
         FILE* f = std::fopen(at.c_str(), "w");
         ASSERT_NE(f, nullptr);
         std::fclose(f);
       }, "is not a folder"},
      {"shared folder", [](const std::string& at, const std::string&) {
         ASSERT_EQ(mkdir(at.c_str(), 0700), 0);
         // mkdir's mode is cut by the umask, so chmod afterwards is what makes the folder writable
         // by all.
         ASSERT_EQ(chmod(at.c_str(), 0777), 0);
       }, "may be written by other users"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    // The cache base is the temp folder itself, so the planted "vfdconfig" sits exactly where
    // WorkFolder looks; HOME is unset and offers no second place.
    Environment env(folder.path().c_str(), nullptr);
    c.plant(folder.File("vfdconfig"), folder.File("elsewhere"));
    std::string why;
    EXPECT_EQ(WorkFolder(&why), std::nullopt);
    EXPECT_NE(why.find(c.whyContains), std::string::npos) << why;
  }
}

TEST(WorkFolder, SaysWhyWithoutAnyBaseFolder) {
  // With both variables unset there is no base folder at all, and WorkFile must still fill in why.
  Environment env(nullptr, nullptr);
  std::string why;
  EXPECT_EQ(WorkFile("BinTemp.bin", &why), std::nullopt);
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace vfd
