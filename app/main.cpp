// vfdconfig: creates the main window and the progress window, shows the main window, carries
// out the batch switches of the command line and runs the window system's message loop.
// With --headless the same runs on the offscreen platform without a screen: boxes go to
// standard output, the program ends after the switches and its exit status tells whether a
// step failed (a box that reports a failure was shown). With --json as well, one JSON
// document of the run replaces the box lines and the settings report.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/headless_dialogs.h"
#include "app/headless_report.h"
#include "app/program_info.h"
#include "app/start_arguments.h"
#include "platform/debug_trace.h"
#include "platform/file_size_limit.h"
#include "platform/port_list.h"
#include "platform/posix_link_port.h"
#include "platform/program_files.h"
#include "platform/sleeper.h"
#include "ui/glyph_editor.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/qt_dialogs.h"

namespace {

constexpr int kExitClean = 0;
constexpr int kExitStepFailed = 1;

// The installer sees what the display holds now, as the "Check Settings" page shows it.
void PrintSettingsReport(const vfd::TForm1& form) {
  if (!form.Linked()) return;
  std::printf("%s\n", vfd::PrintableText(form.SettingsReport()).toUtf8().constData());
  std::fflush(stdout);
}

// Without a screen the toolkit's notes (no raise() offscreen, no runtime directory) would
// clutter the installer's terminal; they go to the trace. Critical and fatal ones still
// reach standard error.
void TraceToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  const QByteArray line = text.toUtf8();
  vfd::DebugTrace("Qt: %s", line.constData());
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", line.constData());
  if (type == QtFatalMsg) std::abort();
}

// The desktop matches the window with the program's desktop entry and shows its icon.
void IntroduceToDesktop() {
  QGuiApplication::setDesktopFileName(QStringLiteral(VFD_APP_ID));
  const std::string programDir = QFile::encodeName(QApplication::applicationDirPath()).toStdString();
  QApplication::setWindowIcon(
      QIcon(QFile::decodeName(vfd::FindProgramFile(programDir, "res/vfdconfig.png").c_str())));
}

}  // namespace

int main(int argc, char** argv) {
  vfd::IgnoreFileSizeLimitSignal();  // an export beyond the limit fails with its reason
  // Taken before the toolkit removes the options it knows from argv.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto info = vfd::ProgramInfoText(args)) {  // before any window or port
    std::fputs(info->c_str(), stdout);
    return kExitClean;
  }
  const vfd::StartArguments start = vfd::ReadStartArguments(args);
  if (start.headless) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(TraceToolkitMessage);
  }

  QApplication app(argc, argv);
  IntroduceToDesktop();
  vfd::PosixLinkPort linkPort;
  vfd::SystemSleeper sleeper;
  vfd::QtDialogs qtDialogs;
  vfd::HeadlessDialogs headlessDialogs(start.json ? nullptr : stdout);
  vfd::Dialogs& dialogs =
      start.headless ? static_cast<vfd::Dialogs&>(headlessDialogs) : qtDialogs;

  vfd::TForm1 form1(linkPort, sleeper, dialogs, QApplication::applicationDirPath());
  qtDialogs.SetParent(&form1);
  vfd::TForm2 form2(QDir(form1.AppDir()).filePath(QStringLiteral("res")));
  form1.AttachGlyphEditor(form2);
  vfd::TForm4 form4(form1);
  form1.AttachProgressWindow(form4);
  form1.show();

  // Names of VFDCONFIG_PORTS that cannot be used are traced, and shown in a run without a
  // screen: the installer learns why a port is not there.
  for (const std::string& problem : vfd::ExtraPortProblems()) {
    if (start.headless)
      headlessDialogs.MessageBox(QString::fromStdString(problem), QStringLiteral("Warning"),
                                 vfd::kBoxOk);
  }

  vfd::CommandLine commandLine(form1.dispatcher());
  const vfd::LoopEnd end = commandLine.Run(start.switches);
  if (start.headless) {
    const int status = form1.dispatcher().FailureShown() ? kExitStepFailed : kExitClean;
    if (start.json) {
      const auto report = vfd::ReportOfRun(form1, headlessDialogs, commandLine, status);
      std::fputs(vfd::RunReportJson(report).c_str(), stdout);
    } else if (end != vfd::LoopEnd::kQuit) {
      PrintSettingsReport(form1);
    }
    return status;
  }
  if (end != vfd::LoopEnd::kQuit) app.exec();
  return kExitClean;
}
