// The window's entry point in libvfdconfig-window.so: creates the main window and the progress
// window, shows the main window, carries out the batch switches of the command line while it
// shows them and runs the window system's message loop.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>

#include "control/command_line.h"
#include "control/dispatcher.h"
#include "control/program_texts.h"
#include "platform/posix_link_port.h"
#include "platform/program_files.h"
#include "platform/sleeper.h"
#include "ui/glyph_editor.h"
#include "ui/library_entries.h"
#include "ui/main_window.h"
#include "ui/picture_file.h"
#include "ui/progress_window.h"
#include "ui/qt_dialogs.h"

namespace {

// The desktop matches the window with the program's desktop entry and shows its icon.
void IntroduceToDesktop() {
  QGuiApplication::setDesktopFileName(QStringLiteral(VFD_APP_ID));
  const std::string programDir = QFile::encodeName(QApplication::applicationDirPath()).toStdString();
  QApplication::setWindowIcon(
      QIcon(QFile::decodeName(vfd::FindProgramFile(programDir, "res/vfdconfig.png").c_str())));
}

}  // namespace

// The dispatcher with TForm1 as its view, the switches carried out while the window shows
// them, then the message loop.
extern "C" __attribute__((visibility("default"))) int vfdconfig_window_main(
    int argc, char** argv, const char* const* switches, int switchCount) {
  QApplication app(argc, argv);
  IntroduceToDesktop();
  const QString appDir = QApplication::applicationDirPath();
  const vfd::ProgramTexts texts =
      vfd::ReadProgramTexts(vfd::FindProgramFile(QFile::encodeName(appDir).toStdString(), "res"));
  vfd::PosixLinkPort linkPort;
  vfd::SystemSleeper sleeper;
  vfd::Dispatcher dispatcher(linkPort, sleeper, texts.catalogue, texts.lists);
  vfd::PictureFileReader pictures;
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
  if (commandLine.Run(std::vector<std::string>(switches, switches + switchCount)) != vfd::LoopEnd::kQuit) app.exec();
  return 0;
}
