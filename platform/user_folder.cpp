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

// Makes path (mode 0700) unless it exists; an existing one must be a real folder.
bool MakeFolder(const std::string& path, std::string* why) {
  if (mkdir(path.c_str(), kPrivateFolderMode) == 0 || errno == EEXIST) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    Say(why, path + " is not a folder");
    return false;
  }
  Say(why, "cannot create the folder " + path + ": " + std::strerror(errno));
  return false;
}

// The base folder, made where missing. The variable's folder may be new, but not its parents;
// below the home folder (which exists) each missing folder is made.
std::string BaseFolder(const FolderPlace& place, std::string* why) {
  const char* named = std::getenv(place.variable);
  if (named != nullptr && named[0] == '/') return MakeFolder(named, why) ? named : "";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    Say(why, std::string("neither ") + place.variable + " nor HOME names a folder for " +
                 place.purpose);
    return {};
  }
  std::string base = home;
  for (const char* below : place.belowHome) {
    base += std::string("/") + below;
    if (!MakeFolder(base, why)) return {};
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
    Say(why, "cannot look at the folder " + folder + ": " + std::strerror(errno));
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
