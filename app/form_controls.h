// The main window's controls that the command line works on, found by their form names:
// the port list, whose selection dispatcher function 1 connects to, and the settings
// report of the "Check Settings" page.
#pragma once

#include <QString>

class QListWidget;

namespace vfd {

class TForm1;

QListWidget& PortList(TForm1& form);
QString SettingsReportText(const TForm1& form);

}  // namespace vfd
