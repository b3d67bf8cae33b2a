#include "platform/user_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// A missing base folder is made with every missing folder above it, all private.
TEST(UserFolder, MakesAMissingBaseFolderAndItsParentsPrivate) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.variable);
    test::TempFolder folder;
    const std::string base = folder.File("a/b/base");
    Environment env(k.variable, base.c_str(), "/nonexistent-home");
    const mode_t previousMask = umask(0);
    const std::optional<std::string> made = k.folder(nullptr);
    umask(previousMask);
    ASSERT_EQ(made, base + "/vfdconfig");
    for (const std::string& path : {folder.File("a"), folder.File("a/b"), base, *made})
      EXPECT_EQ(ModeOf(path) & (S_IFMT | 07777), S_IFDIR | 0700u) << path;
  }
}

// The user's own link for the base folder (a cache kept on another disk) is followed, named
// by the variable or in its place below the home folder; a link of another user, a dangling
// link and a loop of links are refused, the loop as such.
TEST(UserFolder, FollowsTheUsersOwnLinkForTheBaseFolder) {
  enum class Link { kOwn, kOthers, kDangling, kLoop };
  struct Case {
    const char* name;
    Link link;
    bool viaHome;
    const char* whyContains;  // nullptr: followed
  };
  const Case cases[] = {
      {"own link named by the variable", Link::kOwn, false, nullptr},
      {"own link below the home folder", Link::kOwn, true, nullptr},
      {"another user's link", Link::kOthers, false, "is a link made by another user"},
      {"dangling link", Link::kDangling, true, "No such file or directory"},
      {"loop of links", Link::kLoop, false, "Too many levels of symbolic links"},
  };
  for (const Kind& k : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << k.variable << ": " << c.name);
      if (c.link == Link::kOthers && geteuid() != 0) {
        std::printf("skipped (making another user's link needs the superuser): %s\n", c.name);
        continue;
      }
      test::TempFolder folder;
      const std::string home = folder.File("home");
      const std::string target = folder.File("elsewhere");
      // Below the home folder the link stands in the base's place (.local/state: its last
      // folder), beside the variable's own name otherwise.
      const std::string link = c.viaHome ? home + k.belowHome : folder.File("base");
      std::error_code error;
      std::filesystem::create_directories(std::filesystem::path(link).parent_path(), error);
      ASSERT_FALSE(error) << error.message();
      ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
      switch (c.link) {
        case Link::kOwn:
        case Link::kOthers:
          ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
          break;
        case Link::kDangling:
          ASSERT_EQ(symlink((target + "/gone").c_str(), link.c_str()), 0);
          break;
        case Link::kLoop:
          ASSERT_EQ(symlink(link.c_str(), link.c_str()), 0);
          break;
      }
      if (c.link == Link::kOthers) {
        ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
      }
      Environment env(k.variable, c.viaHome ? nullptr : link.c_str(), home.c_str());
      std::string why;
      const std::optional<std::string> made = k.folder(&why);
      if (c.whyContains == nullptr) {
        ASSERT_EQ(made, link + "/vfdconfig") << why;
        EXPECT_TRUE(S_ISDIR(ModeOf(target + "/vfdconfig")));
      } else {
        EXPECT_EQ(made, std::nullopt);
        EXPECT_NE(why.find(c.whyContains), std::string::npos) << why;
        EXPECT_NE(why.find(link), std::string::npos) << why;
      }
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
