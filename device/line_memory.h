// SPDX-License-Identifier: GPL-3.0-or-later
// The line settings at which a display last answered, remembered between runs so that the
// next probe of that port tries them first (one extra attempt in front of the prescribed
// order) and a display the program already knows is found in under a second.
//
// One entry, in a small text file of the user's state folder, replaced whole (written to a
// temporary name and renamed into place); it holds the port's stable name and the setting,
// nothing else:
//
//   port=/dev/serial/by-id/usb-...-if00-port0
//   setting=38400,N,8,1
//
// The port is named by its /dev/serial/by-id link where it has one (a USB adapter keeps it
// when it comes back under another ttyUSB number), else by its name ("ttyS0", "pts/4").
#pragma once

#include <optional>
#include <string>

#include "platform/stable_port_name.h"

namespace vfd {

// The file's name in the state folder.
inline constexpr const char* kLineMemoryFileName = "line-settings";
// Set to 1, it turns the memory off: the probe keeps the prescribed order alone.
inline constexpr const char* kNoMemoryVariable = "VFDCONFIG_NO_MEMORY";

class LineMemory {
 public:
  // Remembers in file; the ports' stable names are looked up in byIdFolder.
  explicit LineMemory(std::string file, std::string byIdFolder = kSerialByIdFolder);

  // The settings text remembered for the port, in the probe's spelling ("38400,N,8,1");
  // nullopt when none is, or the entry is another port's. A file that cannot be read or
  // parsed is ignored with a trace line (and replaced by the next Remember).
  std::optional<std::string> Recall(const std::string& portName) const;

  // A display answered on the port at settingsText (a text of the probe, either case).
  // Writes the file only when it holds something else; a text the probe never tries is not
  // remembered. A failure to write costs the next probe its head start, nothing more: it
  // goes to the trace.
  void Remember(const std::string& portName, const std::string& settingsText);

 private:
  std::string file_;
  std::string byIdFolder_;
};

// The program's memory: kLineMemoryFileName in the user's state folder. nullopt when
// VFDCONFIG_NO_MEMORY=1 turns it off, or when there is no usable state folder (the trace
// says why).
std::optional<LineMemory> ThisUsersLineMemory();

}  // namespace vfd
