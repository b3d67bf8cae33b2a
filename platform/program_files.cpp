/*
 * Finds the program's files and private libraries by trying the path beside the program first,
 * then a folder reached from it through a relative path that the build supplies. When neither
 * exists, it falls back to the path beside the program. Both lookups share one search and differ
 * only in that relative folder.
 */
#include "platform/program_files.h"

#include <sys/stat.h>

#include <filesystem>

namespace vfd {
namespace {

// From the folder of the installed programs to the installed data and private library
// folders; set by the build from its install folders.
constexpr const char* kInstalledDataFromProgram = VFD_INSTALLED_DATA_FROM_PROGRAM;
constexpr const char* kInstalledLibsFromProgram = VFD_INSTALLED_LIBS_FROM_PROGRAM;

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::string FindBesideOrInstalled(const std::string& programDir, const char* installedFolder,
                                  const std::string& name) {
  const std::string beside = programDir + "/" + name;
  // Only existence is tested; the entry may be of any file type.
  if (Exists(beside)) return beside;
  const std::string installed =
      (std::filesystem::path(programDir) / installedFolder / name).lexically_normal();
  if (Exists(installed)) return installed;
  return beside;
}

}  // namespace

std::string FindProgramFile(const std::string& programDir, const std::string& name) {
  return FindBesideOrInstalled(programDir, kInstalledDataFromProgram, name);
}

std::string FindProgramLibrary(const std::string& programDir, const std::string& name) {
  return FindBesideOrInstalled(programDir, kInstalledLibsFromProgram, name);
}

std::string ThisProgramDir() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // A failed read, or a path with no folder part, gives ".".
  return error || !program.has_parent_path() ? std::string(".") : program.parent_path().string();
}

}  // namespace vfd
