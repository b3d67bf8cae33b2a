// vfdconfig: creates the main window and the progress window, shows the main window and
// runs the window system's message loop.
#include <QApplication>

#include "platform/posix_link_port.h"
#include "platform/sleeper.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/qt_dialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vfd::PosixLinkPort linkPort;
  vfd::SystemSleeper sleeper;
  vfd::QtDialogs dialogs;

  vfd::TForm1 form1(linkPort, sleeper, dialogs, QApplication::applicationDirPath());
  dialogs.SetParent(&form1);
  vfd::TForm4 form4(form1);
  form1.AttachProgressWindow(form4);
  form1.show();
  app.exec();
  return 0;
}
