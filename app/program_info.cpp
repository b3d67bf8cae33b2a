// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_info.h"

namespace vfd {
namespace {

// A raw string: the text starts with "Usage:" and no newline, and it ends with the newline before
// the closing delimiter, so main prints it with fputs and adds nothing. The paragraphs on options,
// switches, signals and exit statuses describe behaviour that lives elsewhere, so a change there
// means changing this text too.
constexpr const char kUsage[] = R"(Usage: vfdconfig [--headless [--json] [--quiet]] [SWITCH]...
       vfdconfig --help | --version
Configures the 2x20 VFD pole display on a serial port: line settings, power-up message,
character set, code page and command type, user-defined font and firmware. Without
switches the window opens; the switches are carried out in order, as if their buttons had
been pressed, and the window stays open after them.

Options:
  --headless     run without a screen (over SSH): every message box is printed as one
                 line "[Title] text" and answered OK; the program ends after the switches.
                 Every argument is checked first: an unknown one, a switch without its
                 value or a file that is not there ends the run with status 2 and
                 nothing sent. Standard output: the results (where the display was
                 found, the verdict of /v, what an update did, the settings report);
                 standard error: the errors and warnings
  --json         with --headless: standard output holds one JSON document of the run
                 and nothing else (its format version, the program's version, where the
                 display was found, its settings, every step with its code and reason,
                 every box, the verdict of /v); vfdconfig(1) lists its keys
  --quiet        with --headless: no progress on standard error (a step that lasts
                 more than a second shows one there: a line rewritten in place in a
                 terminal, else a line each tenth)
  -h, --help     show this text and exit
  --version      show the version and exit

Switches (one separator character, then the value: /c:store.cfg, /p=ttyUSB0):
  /p:PORT        connect to PORT: its name (ttyUSB0, pts/4), its path (/dev/ttyUSB0) or
                 its stable name (/dev/serial/by-id/...); on failure the rest is skipped
  /a             scan every port for the display; when none answers the rest is skipped.
                 A display in its boot loader (an interrupted update) fails the run
                 unless a /u follows, which finishes the update
  /c:FILE        import the settings file FILE (.cfg), write it to the display, reconnect
  /v             compare the display with the files of the last /c and /u: PASS! or
                 the first difference
  /v:FILE        the same with the settings file FILE instead of the last /c's; nothing
                 is written (is the display already right?)
  /u:FILE        update the firmware from FILE (.ebin container)
  /f:FILE        write the user-defined font of FILE (.luf) to the display
  /l:FILE        send the picture FILE (.bmp, .png, .jpg), stretched to 240x64, as the
                 logo; only a display whose firmware draws a logo takes one
  /q             end at once

Environment:
  VFDCONFIG_PORTS       more port names, comma-separated (pts/4 for the simulated display)
  VFDCONFIG_PORTS_ONLY  1: list only the ports of VFDCONFIG_PORTS
  VFDCONFIG_TRACE       1: debug trace on standard error; wire: also every frame, in hex
  VFDCONFIG_NO_MEMORY   1: do not remember the display's line settings (the probe keeps
                        its fixed order)

Signals with --headless: SIGINT, SIGTERM or SIGHUP stops the run between switches, a font
or logo transfer after the frame on the wire; a firmware update goes on to its end unless a
second signal comes, which stops it after the current block (the display stays in its boot
loader; the command that finishes the update is printed).

Exit status with --headless: 0 when every step went well, 1 when a box reported a failure,
2 when an argument is wrong (nothing was done), 128 + the signal's number when a signal
stopped the run (130 for SIGINT). Without --headless and without a display server (DISPLAY,
WAYLAND_DISPLAY) the window cannot open: status 2, with a hint.
Opening a port needs read and write access to its device: join the group that owns it
(usually dialout). See vfdconfig(1).
)";

}  // namespace

// This runs on the raw arguments before ReadStartArguments, so a help or version request among
// batch switches wins. For example, "/p:ttyUSB0 --help" prints the help and opens no port.
std::optional<std::string> ProgramInfoText(const std::vector<std::string>& args) {
  // Scanned in order: with "--version --help" the version is printed, and with "--help --version"
  // the help is printed.
  for (const std::string& arg : args) {
    // Only exact matches count: "--HELP" or "--help=x" fall through and become batch switches,
    // which the argument check then rejects. Both spellings return the same text, which is copied
    // into a std::string.
    if (arg == kHelpOption || arg == kHelpShortOption) return kUsage;
    // VFD_VERSION_TEXT is a string literal macro from the build. The trailing newline is there
    // because main writes the text as it stands.
    if (arg == kVersionOption) return std::string("vfdconfig ") + VFD_VERSION_TEXT + "\n";
  }
  // No request was found: main goes on to read --headless, --json and --quiet and runs the
  // program.
  return std::nullopt;
}

}  // namespace vfd
