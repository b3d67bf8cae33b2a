// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and memory of the window: the time from starting the program to its main window
// shown (offscreen), and the peak resident memory once it has connected to the simulated
// display. The measuring parent starts itself again as the measured child, so the time
// includes loading the program and its libraries. Not a test: it prints figures beside
// their targets.
//
//   vfd_window_bench [runs]      (default 5 runs; prints each, then the worst)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QListWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/posix_link_port.h"
#include "platform/sleeper.h"
#include "sim/pty_display.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"

extern char** environ;

namespace {

constexpr double kStartTargetSeconds = 0.5;
constexpr double kMemoryTargetMb = 80.0;
constexpr const char* kChildSwitch = "--measured-child";

// Answers every box OK and cancels every file dialog: the run needs none.
class SilentDialogs final : public vfd::Dialogs {
 public:
  int MessageBox(const QString&, const QString&, unsigned) override { return vfd::kAnswerOk; }
  std::optional<QString> OpenFile(const QString&, const QString&) override { return {}; }
  std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override {
    return {};
  }
};

// The measured program: the same start-up as vfdconfig, then a connect to the display.
int RunChild(int argc, char** argv) {
  QApplication app(argc, argv);
  vfd::PosixLinkPort linkPort;
  vfd::SystemSleeper sleeper;
  SilentDialogs dialogs;
  const QString appDir = QApplication::applicationDirPath();
  const vfd::ProgramTexts texts = vfd::ReadProgramTexts(appDir.toStdString() + "/res");
  vfd::Dispatcher dispatcher(linkPort, sleeper, texts.catalogue, texts.lists);
  vfd::TForm1 form1(dispatcher, texts, dialogs, appDir);
  vfd::TForm4 form4(form1);
  form1.AttachProgressWindow(form4);
  form1.show();
  while (form1.windowHandle() == nullptr || !form1.windowHandle()->isExposed()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
  std::printf("shown\n");
  std::fflush(stdout);

  vfd::sim::PtyDisplay display;
  std::string error;
  if (!display.Start(&error)) {
    std::fprintf(stderr, "cannot start the simulated display: %s\n", error.c_str());
    return 1;
  }
  auto* ports = form1.findChild<QListWidget*>(QStringLiteral("ListBox1"));
  ports->addItem(QString::fromStdString(display.PortName()));
  ports->setCurrentRow(ports->count() - 1);
  const vfd::Dispatcher::Batch batch(dispatcher);
  form1.FuncControl(vfd::kFuncConnect);
  if (!form1.Linked()) {
    std::fprintf(stderr, "the simulated display did not answer\n");
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("maxrss_kb %ld\n", usage.ru_maxrss);
  return 0;
}

struct Run {
  double startSeconds = 0;
  double peakMb = 0;
};

bool MeasureOnce(const char* self, Run& run) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  char* argv[] = {const_cast<char*>(self), const_cast<char*>(kChildSwitch), nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  const auto started = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int error = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (error != 0) {
    close(pipeFds[0]);
    return false;
  }
  FILE* out = fdopen(pipeFds[0], "r");
  char line[128];
  bool shown = false;
  long maxRssKb = -1;
  while (std::fgets(line, sizeof line, out) != nullptr) {
    if (!shown && std::strncmp(line, "shown", 5) == 0) {
      run.startSeconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      shown = true;
    }
    std::sscanf(line, "maxrss_kb %ld", &maxRssKb);
  }
  std::fclose(out);
  int status = 0;
  waitpid(pid, &status, 0);
  run.peakMb = static_cast<double>(maxRssKb) / 1024.0;
  return shown && maxRssKb > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kChildSwitch) == 0) return RunChild(argc, argv);

  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  Run worst;
  for (int i = 0; i < runs; ++i) {
    Run run;
    if (!MeasureOnce("/proc/self/exe", run)) {
      std::fprintf(stderr, "run %d failed\n", i + 1);
      return 1;
    }
    std::printf("run %d: window shown after %.3f s, peak memory %.1f MB\n", i + 1, run.startSeconds,
                run.peakMb);
    worst.startSeconds = std::max(worst.startSeconds, run.startSeconds);
    worst.peakMb = std::max(worst.peakMb, run.peakMb);
  }
  std::printf("start to window shown: %.3f s (target < %.1f s) %s\n", worst.startSeconds,
              kStartTargetSeconds, worst.startSeconds < kStartTargetSeconds ? "met" : "MISSED");
  std::printf("peak memory after connect: %.1f MB (target < %.0f MB) %s\n", worst.peakMb,
              kMemoryTargetMb, worst.peakMb < kMemoryTargetMb ? "met" : "MISSED");
  return 0;
}
