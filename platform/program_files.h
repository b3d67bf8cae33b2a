// Where the program finds its own files (res/, the external firmware writer) and its private
// libraries (the window, the picture decoder): beside the program first, as in a build folder,
// then in the installed data or library folder, which lies at a fixed place relative to the
// program (../share/vfdconfig and ../lib/vfdconfig from bin/). Relative, so that an
// installation moved as a whole (a package unpacked into another root) still finds its files.
#pragma once

#include <string>

namespace vfd {

// programDir + "/" + name when that exists, else the installed data folder's entry when that
// exists; when neither does, programDir + "/" + name, so that the message about the missing
// file names the place a build would use.
std::string FindProgramFile(const std::string& programDir, const std::string& name);

// The same for a private library: beside the program, else the installed private library
// folder, else the place beside the program.
std::string FindProgramLibrary(const std::string& programDir, const std::string& name);

// The folder of the running program (the link /proc/self/exe resolved); "." when the system
// does not say.
std::string ThisProgramDir();

}  // namespace vfd
