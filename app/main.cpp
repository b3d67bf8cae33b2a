// vfdconfig: creates the main window and the progress window, shows the main window, carries
// out the batch switches of the command line and runs the window system's message loop.
// With --headless the same switches run before any GUI object exists, with the console as
// the dispatcher's view: boxes go to standard output, the program ends after the switches
// and its exit status tells whether a step failed (a box that reports a failure was shown).
// With --json as well, one JSON document of the run replaces the box lines and the settings
// report.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <cstdio>

#include "app/interruptible_run.h"
#include "app/program_info.h"
#include "app/start_arguments.h"
#include "control/command_line.h"
#include "control/dispatcher.h"
#include "control/program_texts.h"
#include "platform/file_size_limit.h"
#include "platform/posix_link_port.h"
#include "platform/program_files.h"
#include "platform/sleeper.h"
#include "ui/glyph_editor.h"
#include "ui/main_window.h"
#include "ui/picture_file.h"
#include "ui/progress_window.h"
#include "ui/qt_dialogs.h"

namespace {

constexpr int kExitClean = 0;

// The desktop matches the window with the program's desktop entry and shows its icon.
void IntroduceToDesktop() {
  QGuiApplication::setDesktopFileName(QStringLiteral(VFD_APP_ID));
  const std::string programDir = QFile::encodeName(QApplication::applicationDirPath()).toStdString();
  QApplication::setWindowIcon(
      QIcon(QFile::decodeName(vfd::FindProgramFile(programDir, "res/vfdconfig.png").c_str())));
}

// The window: the dispatcher with TForm1 as its view, the switches carried out while the
// window shows them, then the message loop.
int RunWindow(int argc, char** argv, const vfd::StartArguments& start,
              vfd::PictureReader& pictures) {
  QApplication app(argc, argv);
  IntroduceToDesktop();
  const QString appDir = QApplication::applicationDirPath();
  const vfd::ProgramTexts texts =
      vfd::ReadProgramTexts(vfd::FindProgramFile(QFile::encodeName(appDir).toStdString(), "res"));
  vfd::PosixLinkPort linkPort;
  vfd::SystemSleeper sleeper;
  vfd::Dispatcher dispatcher(linkPort, sleeper, texts.catalogue, texts.lists);
  dispatcher.AttachPictureReader(pictures);
  vfd::QtDialogs dialogs;

  vfd::TForm1 form1(dispatcher, texts, dialogs, appDir);
  dialogs.SetParent(&form1);
  vfd::TForm2 form2(QDir(form1.AppDir()).filePath(QStringLiteral("res")));
  form1.AttachGlyphEditor(form2);
  vfd::TForm4 form4(form1);
  form1.AttachProgressWindow(form4);
  form1.show();

  vfd::CommandLine commandLine(dispatcher);
  if (commandLine.Run(start.switches) != vfd::LoopEnd::kQuit) app.exec();
  return kExitClean;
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
  vfd::PictureFileReader pictures;
  if (start.headless) {
    vfd::PosixLinkPort linkPort;
    vfd::SystemSleeper sleeper;
    return vfd::RunInterruptibly(start, {linkPort, sleeper, pictures, stdout,
                                         vfd::FindProgramFile(vfd::ThisProgramDir(), "res")});
  }
  return RunWindow(argc, argv, start, pictures);
}
