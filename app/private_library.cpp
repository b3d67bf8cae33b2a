#include "app/private_library.h"

#include <dlfcn.h>

#include "platform/program_files.h"

namespace vfd {

PrivateLibrary::PrivateLibrary(const std::string& programDir, const char* name,
                               const char* entry) {
  const std::string path = FindProgramLibrary(programDir, name);
  // RTLD_NOW: a library that does not fit this program fails here, with its reason, rather than
  // at the first call of a missing function.
  void* const handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    why_ = "Cannot load " + path + ": " + ::dlerror() + ". Reinstall vfdconfig.";
    return;
  }
  entry_ = ::dlsym(handle, entry);
  if (entry_ == nullptr) {
    why_ = path + " is not this vfdconfig's " + name + " (it lacks " + entry +
           "). Reinstall vfdconfig.";
  }
}

}  // namespace vfd
