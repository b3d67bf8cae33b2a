// SPDX-License-Identifier: GPL-3.0-or-later
// vfdsim --window: the display's window on Qt's event loop, registered with vfdsim when the
// program is linked with this file.
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>

#include "sim/display_window_hook.h"
#include "sim/pty_display.h"
#include "simview/display_window.h"

namespace vfd::simview {

namespace {

constexpr int kExitNoDesktop = 1;

// Without a display server Qt's default platform would abort the program before the
// display's state is saved.
bool DesktopReachable() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int RunDisplayWindow(sim::PtyDisplay& display, int stopSignals, bool watchStdin) {
  if (!DesktopReachable()) {
    std::fprintf(stderr, "vfdsim: --window needs a desktop session (DISPLAY and WAYLAND_DISPLAY "
                         "are unset); run without --window, or with ssh -X\n");
    return kExitNoDesktop;
  }
  int argc = 1;
  char name[] = "vfdsim";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  DisplayWindow window([&display] { return sim::ContentOf(display.Snapshot()); });
  window.setWindowTitle(QStringLiteral("vfdsim on /dev/") + QString::fromStdString(display.PortName()));
  display.SetChangeListener([&window] { window.Refresh(); });

  // A stop signal ends the loop; so does the end of standard input when asked for.
  QSocketNotifier stopNotice(stopSignals, QSocketNotifier::Read);
  QObject::connect(&stopNotice, &QSocketNotifier::activated, &app, &QApplication::quit);
  if (watchStdin) {
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(input, &QSocketNotifier::activated, &app, [&app] {
      char sink[256];
      const ssize_t n = ::read(STDIN_FILENO, sink, sizeof sink);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) app.quit();
    });
  }

  window.resize(window.sizeHint());
  window.show();
  const int status = app.exec();  // also ends when the window is closed
  display.SetChangeListener({});
  return status;
}

const bool kRegistered = [] {
  sim::RegisteredDisplayWindow() = RunDisplayWindow;
  return true;
}();

}  // namespace

}  // namespace vfd::simview
