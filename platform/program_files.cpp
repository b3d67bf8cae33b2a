#include "platform/program_files.h"

#include <sys/stat.h>

#include <filesystem>

namespace vfd {
namespace {

// From the folder of the installed programs to the installed data folder; set by the build
// from its install folders.
constexpr const char* kInstalledDataFromProgram = VFD_INSTALLED_DATA_FROM_PROGRAM;

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string FindProgramFile(const std::string& programDir, const std::string& name) {
  const std::string beside = programDir + "/" + name;
  if (Exists(beside)) return beside;
  const std::string installed =
      (std::filesystem::path(programDir) / kInstalledDataFromProgram / name).lexically_normal();
  if (Exists(installed)) return installed;
  return beside;
}

std::string ThisProgramDir() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error || !program.has_parent_path() ? std::string(".") : program.parent_path().string();
}

}  // namespace vfd
