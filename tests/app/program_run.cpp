// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>

// The inherited environment is read from here when a child's environment is built.
extern char** environ;

namespace vfd::test {

namespace {

// Each poll for the next byte of vfdsim's first line waits at most this long. A longer silence
// ends the port name with whatever arrived.
constexpr int kFirstLineWaitMs = 5000;

// Inherited entries whose name (the text before the first '=') is a key of extra are dropped, then
// every pair of extra is appended, so extra replaces rather than duplicates. For example,
// DISPLAY=:0 inherited with {"DISPLAY", ""} in extra yields only "DISPLAY=".
std::vector<std::string> Environment(const std::map<std::string, std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (!extra.contains(entry.substr(0, entry.find('=')))) env.push_back(entry);
  }
  for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
  return env;
}

// The pointers point into texts' own buffers, so texts must outlive the spawn call and stay
// unchanged until then; the trailing null ends the argv/envp array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts program with stdout (and stderr, when errPipe) on pipes; the parent's ends are
// returned through outRead/errRead.
pid_t Spawn(const std::string& program, std::vector<std::string> args,
            const std::map<std::string, std::string>& env, int& outRead, int* errRead) {
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  // With O_CLOEXEC the child keeps only the copies made by dup2 onto its standard output and
  // error. Every other pipe end closes at exec.
  if (::pipe2(out, O_CLOEXEC) != 0) return -1;
  if (errRead != nullptr && ::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input comes from /dev/null, so a child that reads input gets end of file instead of
  // waiting on the test's own input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (errRead != nullptr) posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // The program path becomes argv[0]; posix_spawn does not search PATH, so program must be a path.
  args.insert(args.begin(), program);
  std::vector<std::string> envTexts = Environment(env);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, Pointers(args).data(),
                  Pointers(envTexts).data()) != 0) {
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (errRead != nullptr) ::close(err[1]);
  if (pid < 0) {
    ::close(out[0]);
    if (errRead != nullptr) ::close(err[0]);
    return -1;
  }
  outRead = out[0];
  if (errRead != nullptr) *errRead = err[0];
  return pid;
}

// A child ended by a signal, including the SIGKILL sent at the deadline, reports -1.
int ExitStatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, int timeoutMs) {
  return RunProgramWatching(program, args, env, timeoutMs, {});
}

ProgramResult RunProgramWatching(const std::string& program, const std::vector<std::string>& args,
                                 const std::map<std::string, std::string>& env, int timeoutMs,
                                 const std::function<void(pid_t, const std::string&)>& watch) {
  ProgramResult result;
  int outFd = -1;
  int errFd = -1;
  const pid_t pid = Spawn(program, args, env, outFd, &errFd);
  // If the child could not start, the result keeps exitStatus -1 and empty output.
  if (pid < 0) return result;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  pollfd fds[] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[] = {&result.out, &result.err};
  // Counts the pipes not yet at end of file; the loop also ends at the deadline or on a poll error
  // other than EINTR.
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    // On EINTR the loop goes round again and the time left is computed afresh from the deadline.
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      // Closed entries carry fd -1, which poll skips with revents 0.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
        // After each chunk of standard error, watch gets the whole error text so far and the
        // child's id, so it can signal the child at a known message.
        if (i == 1 && watch) watch(pid, result.err);
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  // After a timeout or a poll error some pipes are still open and are closed here.
  for (const pollfd& p : fds) {
    if (p.fd >= 0) ::close(p.fd);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exitStatus = ExitStatusOf(status);
  return result;
}

SimulatedDisplayProcess::SimulatedDisplayProcess(const std::string& vfdsimPath,
                                                 const std::string& statePath,
                                                 std::vector<std::string> args) {
  // --state is appended after the caller's options.
  args.push_back("--state");
  args.push_back(statePath);
  int outFd = -1;
  pid_ = Spawn(vfdsimPath, args, {}, outFd, nullptr);
  if (pid_ < 0) return;
  pollfd p{outFd, POLLIN, 0};
  char c = 0;
  // Reads vfdsim's first line one byte at a time, without its newline, stopping at the newline,
  // end of file or a quiet spell of kFirstLineWaitMs; ProgramFixture expects a name such as
  // "pts/3".
  while (::poll(&p, 1, kFirstLineWaitMs) > 0 && ::read(outFd, &c, 1) == 1 && c != '\n') {
    port_ += c;
  }
  ::close(outFd);  // vfdsim ignores SIGPIPE and writes nothing more
}

SimulatedDisplayProcess::~SimulatedDisplayProcess() { Stop(); }

int SimulatedDisplayProcess::Stop() {
  // A second Stop, including the destructor's call after an explicit Stop, returns -1 and sends no
  // signal.
  if (pid_ < 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return ExitStatusOf(status);
}

}  // namespace vfd::test
