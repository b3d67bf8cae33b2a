#include "platform/user_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

// An XDG variable and HOME for one test.
struct Environment {
  Environment(const char* variable, const char* base, const char* home)
      : baseVariable(variable, base), homeVariable("HOME", home) {}
  test::ScopedVariable baseVariable;
  test::ScopedVariable homeVariable;
};

// The two folders share one implementation; every test runs for both.
struct Kind {
  const char* variable;
  const char* belowHome;  // the base folder's place below HOME without the variable
  std::optional<std::string> (*folder)(std::string*);
  std::optional<std::string> (*file)(const std::string&, std::string*);
};
const Kind kKinds[] = {
    {"XDG_CACHE_HOME", "/.cache", WorkFolder, WorkFile},
    {"XDG_STATE_HOME", "/.local/state", StateFolder, StateFile},
};

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

TEST(UserFolder, IsMadePrivateBelowTheBaseFolder) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.variable);
    test::TempFolder folder;
    const std::string base = folder.File("base");
    Environment env(k.variable, base.c_str(), "/nonexistent-home");
    const mode_t previousMask = umask(0);  // the folder must not depend on a lax umask
    const std::optional<std::string> made = k.folder(nullptr);
    umask(previousMask);
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, base + "/vfdconfig");
    EXPECT_TRUE(S_ISDIR(ModeOf(*made)));
    EXPECT_EQ(ModeOf(*made) & 0777, 0700u);
    EXPECT_EQ(k.file("name", nullptr), base + "/vfdconfig/name");
  }
}

// Below a fresh home folder every missing folder (.local too) is made, private.
TEST(UserFolder, FallsBackToHomeWhenTheVariableIsUnsetOrRelative) {
  for (const Kind& k : kKinds) {
    for (const char* base : {static_cast<const char*>(nullptr), "relative/base"}) {
      SCOPED_TRACE(testing::Message() << k.variable << "=" << (base ? base : "unset"));
      test::TempFolder folder;
      Environment env(k.variable, base, folder.path().c_str());
      const std::string expected = folder.path() + k.belowHome + "/vfdconfig";
      EXPECT_EQ(k.folder(nullptr), expected);
      for (std::string made = expected; made != folder.path(); made.resize(made.rfind('/')))
        EXPECT_EQ(ModeOf(made) & 0777, 0700u) << made;
    }
  }
}

TEST(UserFolder, RefusesALinkAFileAndAFolderOthersMayWrite) {
  struct Case {
    const char* name;
    void (*plant)(const std::string& at, const std::string& elsewhere);
    const char* whyContains;
  };
  const Case cases[] = {
      {"link", [](const std::string& at, const std::string& elsewhere) {
         ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
         ASSERT_EQ(symlink(elsewhere.c_str(), at.c_str()), 0);
       }, "is not a folder"},
      {"file", [](const std::string& at, const std::string&) {
         FILE* f = std::fopen(at.c_str(), "w");
         ASSERT_NE(f, nullptr);
         std::fclose(f);
       }, "is not a folder"},
      {"shared folder", [](const std::string& at, const std::string&) {
         ASSERT_EQ(mkdir(at.c_str(), 0700), 0);
         ASSERT_EQ(chmod(at.c_str(), 0777), 0);
       }, "may be written by other users"},
  };
  for (const Kind& k : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << k.variable << ": " << c.name);
      test::TempFolder folder;
      Environment env(k.variable, folder.path().c_str(), nullptr);
      c.plant(folder.File("vfdconfig"), folder.File("elsewhere"));
      std::string why;
      EXPECT_EQ(k.folder(&why), std::nullopt);
      EXPECT_NE(why.find(c.whyContains), std::string::npos) << why;
    }
  }
}

TEST(UserFolder, SaysWhyWithoutAnyBaseFolder) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.variable);
    Environment env(k.variable, nullptr, nullptr);
    std::string why;
    EXPECT_EQ(k.file("name", &why), std::nullopt);
    EXPECT_NE(why.find(k.variable), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace vfd
