// Where and how a /p or /a found the display, for the line the installer reads after the
// switch and for the run's JSON document.
#pragma once

#include <string>

namespace vfd {

class Dispatcher;

struct FoundDisplay {
  std::string port;          // "ttyUSB0"
  std::string byId;          // "/dev/serial/by-id/usb-...-port0"; empty when the port has none
  std::string lineSettings;  // "9600,N,8,1"
  std::string firmware;      // the identification answer as the display sent it
  bool bootLoader = false;   // found in its boot loader (an update that did not complete)
};

// The display the dispatcher is linked to now; byIdFolder holds the stable names' links.
FoundDisplay DescribeFoundDisplay(const Dispatcher& d, const std::string& byIdFolder);

// One line: "found the display on ttyUSB0 (/dev/serial/by-id/...) at 9600,N,8,1, firmware
// PN:..." (or "in its boot loader"); the display's text escaped, so that it stays one line.
std::string FoundLine(const FoundDisplay& found);

}  // namespace vfd
