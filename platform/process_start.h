// Starting another program (the external firmware writer) without a shell and without
// waiting for it.
#pragma once

#include <string>
#include <vector>

namespace vfd {

// Starts program (a path) with args as its arguments (argv[0] is the program path) in
// workingDirectory, with this process's environment. Returns true when it started; false
// (and a trace line) when the program is missing, not executable or the directory cannot be
// entered; that is no error for the user. The child is reaped in the background when it
// ends; the caller never waits for it.
bool StartProcess(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingDirectory);

// Empty when program is a regular file this user may run; else what is wrong with it, in
// words ("No such file or directory", "not a program file", "not executable").
std::string WhyNotRunnable(const std::string& program);

}  // namespace vfd
