/*
 * Starts a program through posix_spawn with an argv of borrowed string pointers and an optional
 * change of folder, held in a scoped file-actions object, then leaves the child to a detached
 * thread that reaps it. WhyNotRunnable checks on its own, starting nothing, whether a path is a
 * regular file this user may execute.
 */
#include "platform/process_start.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/debug_trace.h"

extern char** environ;

namespace vfd {
namespace {

// Owns posix_spawn's file actions.
class FileActions {
 public:
  // The destructor frees the actions on every way out of StartProcess, failure returns included.
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

bool StartProcess(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingDirectory) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));  // posix_spawn does not write to them
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  FileActions actions;
  // With no working directory no action is added and the child starts in this process's current
  // folder; if adding the chdir fails, the spawn is skipped.
  int error = workingDirectory.empty()
                  ? 0
                  : posix_spawn_file_actions_addchdir_np(actions.get(), workingDirectory.c_str());
  pid_t pid = -1;
  if (error == 0) error = posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(),
                                      environ);
  if (error != 0) {
    DebugTrace("Cannot start %s in %s: %s", program.c_str(), workingDirectory.c_str(),
               std::strerror(error));
    return false;
  }
  DebugTrace("Started %s (pid %d)", program.c_str(), static_cast<int>(pid));
  // Reap the child when it ends, so that it does not stay behind as a zombie.
  std::thread([pid] {
    int status = 0;
    // waitpid is retried only when a signal interrupts it; any other error ends the thread.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

std::string WhyNotRunnable(const std::string& program) {
  struct stat st {};
  // A failing stat returns the system's text for errno, such as a missing file.
  if (stat(program.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "not a program file";
  if (access(program.c_str(), X_OK) != 0) return "not executable";
  return {};
}

}  // namespace vfd
