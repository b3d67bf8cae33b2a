// One of the program's private libraries (the window, the picture decoder), loaded on demand
// from beside the program or the installed private library folder, with the one entry point
// the program calls. A library that is missing, broken or of another build gives a reason that
// names it, never a crash. A library once loaded stays for the rest of the process: Qt's
// libraries are not made to be unloaded (their static objects outlive a dlclose).
#pragma once

#include <string>

namespace vfd {

class PrivateLibrary {
 public:
  // Loads `name` (as found from programDir) and looks up `entry`; Entry() is null and Why()
  // says why when either fails.
  PrivateLibrary(const std::string& programDir, const char* name, const char* entry);

  void* Entry() const { return entry_; }
  const std::string& Why() const { return why_; }

 private:
  void* entry_ = nullptr;
  std::string why_;
};

}  // namespace vfd
