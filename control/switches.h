// The batch switches of the command line: which switch an argument is and the value it
// carries, one row of kSwitches each. Pure; the argument loop (command_line.h) carries them
// out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vfd {

enum class SwitchKind {
  kPort,       // /p<sep>name: select the port and connect
  kUpdate,     // /u<sep>file: update the firmware from a container
  kConfigure,  // /c<sep>file: import a settings file, write it, reconnect
  kFont,       // /f<sep>file: import a font file and write it
  kVerify,     // /v[<sep>file]: compare the display with the files of earlier /c and /u,
               // or with the settings file given (nothing is written)
  kAutoScan,   // /a: scan every port for the display
  kQuit,       // /q: end the program at once
  kLogo,       // /l<sep>file: send a picture file as the display's logo
};

struct Switch {
  SwitchKind kind;
  std::string value;  // the argument past its first three characters; empty when shorter
};

// The first two characters are compared exactly (case-sensitive) with /p /u /c /f /v /a /q
// /l, in that order; the value follows one separator character of any kind ("/c:a.cfg",
// "/c=a.cfg"). Nothing for an argument that is no switch: the loop ignores it.
std::optional<Switch> RecogniseSwitch(std::string_view argument);

}  // namespace vfd
