/*
 * Finds or makes the per-user folder for working files and checks it before giving back its name.
 * BaseFolder picks an absolute $XDG_CACHE_HOME, else $HOME/.cache; WorkFolder makes that base,
 * then vfdconfig inside it, through MakeFolder, and only after that checks the inner folder's
 * owner and write bits. WorkFile appends a name without creating the file. A failure returns
 * nullopt, and Say stores the cause when why is not null.
 */
#include "platform/work_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vfd {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;
constexpr const char* kProgramFolder = "vfdconfig";

void Say(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
}

// A relative XDG_CACHE_HOME is ignored: set to "cache" with HOME /home/u, the base is
// /home/u/.cache. An empty result means failure.
std::string BaseFolder(std::string* why) {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && cache[0] == '/') return cache;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache";
  Say(why, "neither XDG_CACHE_HOME nor HOME names a folder for the program's working files");
  return {};
}

// Makes path (mode 0700) unless it exists; an existing one must be a real folder.
bool MakeFolder(const std::string& path, std::string* why) {
  // EEXIST counts as success only once lstat, which does not follow links, shows a real folder; a
  // link to a folder is refused.
  if (mkdir(path.c_str(), kPrivateFolderMode) == 0 || errno == EEXIST) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    Say(why, path + " is not a folder");
    return false;
  }
  Say(why, "cannot create the folder " + path + ": " + std::strerror(errno));
  return false;
}

}  // namespace

std::optional<std::string> WorkFolder(std::string* why) {
  const std::string base = BaseFolder(why);
  if (base.empty()) return std::nullopt;
  // The base folder's parents (the home folder) exist; only the cache folder may be new.
  if (!MakeFolder(base, why)) return std::nullopt;
  const std::string folder = base + "/" + kProgramFolder;
  if (!MakeFolder(folder, why)) return std::nullopt;

  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) {
    Say(why, "cannot look at the folder " + folder + ": " + std::strerror(errno));
    return std::nullopt;
  }
  if (info.st_uid != geteuid()) {
    Say(why, folder + " belongs to another user; remove it or set XDG_CACHE_HOME");
    return std::nullopt;
  }
  // Any group or other write bit refuses the folder: 0770 fails and 0755 passes.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    Say(why, folder + " may be written by other users; make it private (chmod 700 " + folder + ")");
    return std::nullopt;
  }
  return folder;
}

std::optional<std::string> WorkFile(const std::string& name, std::string* why) {
  std::optional<std::string> folder = WorkFolder(why);
  if (!folder) return std::nullopt;
  return *folder + "/" + name;
}

}  // namespace vfd
