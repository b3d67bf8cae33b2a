// SPDX-License-Identifier: GPL-3.0-or-later
// The real programs as child processes: vfdconfig run to its end with its output captured,
// and vfdsim running in the background on a pty, stopped with SIGTERM so that it saves its
// state file.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vfd::test {

struct ProgramResult {
  int exitStatus = -1;  // -1: killed by a signal or after the time limit
  std::string out;
  std::string err;
};

// Runs program with args; env adds to (or replaces in) this process's environment. Killed
// after timeoutMs.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, int timeoutMs);

// As RunProgram; each time the program's standard error grows, watch sees all of it so far
// and the program's id (to signal it at a known point of its run).
ProgramResult RunProgramWatching(const std::string& program, const std::vector<std::string>& args,
                                 const std::map<std::string, std::string>& env, int timeoutMs,
                                 const std::function<void(pid_t, const std::string&)>& watch);

class SimulatedDisplayProcess {
 public:
  // Starts vfdsim with args plus --state statePath; PortName() is empty when it did not start.
  SimulatedDisplayProcess(const std::string& vfdsimPath, const std::string& statePath,
                          std::vector<std::string> args);
  ~SimulatedDisplayProcess();
  SimulatedDisplayProcess(const SimulatedDisplayProcess&) = delete;
  SimulatedDisplayProcess& operator=(const SimulatedDisplayProcess&) = delete;

  const std::string& PortName() const { return port_; }
  // SIGTERM, then its exit status (0 when it saved its state).
  int Stop();

 private:
  pid_t pid_ = -1;
  std::string port_;
};

}  // namespace vfd::test
