#include "platform/user_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vfd {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;
constexpr const char* kProgramFolder = "vfdconfig";

// Where one kind of folder lives: the XDG variable that names its base, else the base's
// folders below the home folder.
struct FolderPlace {
  const char* variable;
  std::vector<const char*> belowHome;
  const char* purpose;  // for the message when neither names a folder
};

const FolderPlace kWorkPlace{"XDG_CACHE_HOME", {".cache"}, "the program's working files"};
const FolderPlace kStatePlace{"XDG_STATE_HOME", {".local", "state"}, "what the program remembers"};

void Say(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
}

std::string CannotLookAt(const std::string& path) {
  return "cannot look at the folder " + path + ": " + std::strerror(errno);
}

// Makes path (mode 0700) unless something of that name is there already.
bool MadeOrThere(const std::string& path, std::string* why) {
  if (mkdir(path.c_str(), kPrivateFolderMode) == 0 || errno == EEXIST) return true;
  Say(why, "cannot create the folder " + path + ": " + std::strerror(errno));
  return false;
}

// Makes path unless it exists; an existing one must be a real folder.
bool MakeFolder(const std::string& path, std::string* why) {
  if (!MadeOrThere(path, why)) return false;
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
  Say(why, path + " is not a folder");
  return false;
}

// A base folder (~/.cache, $XDG_CACHE_HOME, ...): made (mode 0700) when missing. An existing
// one may be the user's own link to a folder elsewhere (a cache kept on another disk); a link
// that another user made is refused, since it may lead anywhere. The program's own folder
// inside is checked strictly (MakeFolder and ProgramFolder).
bool UseBaseFolder(const std::string& path, const FolderPlace& place, std::string* why) {
  if (!MadeOrThere(path, why)) return false;
  struct stat name {};
  if (lstat(path.c_str(), &name) != 0) {
    Say(why, CannotLookAt(path));
    return false;
  }
  if (S_ISLNK(name.st_mode) && name.st_uid != geteuid()) {
    Say(why, path + " is a link made by another user; remove it or set " + place.variable);
    return false;
  }
  struct stat target {};
  if (stat(path.c_str(), &target) != 0) {  // a dangling link, or a loop of links
    Say(why, CannotLookAt(path));
    return false;
  }
  if (!S_ISDIR(target.st_mode)) {
    Say(why, path + " is not a folder");
    return false;
  }
  return true;
}

// The folders above the one the variable names, made (mode 0700) where missing, as the
// base-directory rules ask.
bool MakeParents(const std::string& path, std::string* why) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (!MadeOrThere(path.substr(0, slash), why)) return false;
  }
  return true;
}

// The base folder, made where missing (below the home folder, which exists, each missing
// folder on the way).
std::string BaseFolder(const FolderPlace& place, std::string* why) {
  const char* named = std::getenv(place.variable);
  if (named != nullptr && named[0] == '/') {
    return MakeParents(named, why) && UseBaseFolder(named, place, why) ? named : "";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    Say(why, std::string("neither ") + place.variable + " nor HOME names a folder for " +
                 place.purpose);
    return {};
  }
  std::string base = home;
  for (const char* below : place.belowHome) {
    base += std::string("/") + below;
    if (!UseBaseFolder(base, place, why)) return {};
  }
  return base;
}

std::optional<std::string> ProgramFolder(const FolderPlace& place, std::string* why) {
  const std::string base = BaseFolder(place, why);
  if (base.empty()) return std::nullopt;
  const std::string folder = base + "/" + kProgramFolder;
  if (!MakeFolder(folder, why)) return std::nullopt;

  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) {
    Say(why, CannotLookAt(folder));
    return std::nullopt;
  }
  if (info.st_uid != geteuid()) {
    Say(why, folder + " belongs to another user; remove it or set " + place.variable);
    return std::nullopt;
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    Say(why, folder + " may be written by other users; make it private (chmod 700 " + folder + ")");
    return std::nullopt;
  }
  return folder;
}

std::optional<std::string> ProgramFile(const FolderPlace& place, const std::string& name,
                                       std::string* why) {
  std::optional<std::string> folder = ProgramFolder(place, why);
  if (!folder) return std::nullopt;
  return *folder + "/" + name;
}

}  // namespace

std::optional<std::string> WorkFolder(std::string* why) { return ProgramFolder(kWorkPlace, why); }

std::optional<std::string> StateFolder(std::string* why) {
  return ProgramFolder(kStatePlace, why);
}

std::optional<std::string> WorkFile(const std::string& name, std::string* why) {
  return ProgramFile(kWorkPlace, name, why);
}

std::optional<std::string> StateFile(const std::string& name, std::string* why) {
  return ProgramFile(kStatePlace, name, why);
}

}  // namespace vfd
