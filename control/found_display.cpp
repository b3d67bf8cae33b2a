/*
 * Builds a FoundDisplay from the dispatcher's current port and link, and turns it into one
 * printable line. DescribeFoundDisplay reads the link once; FoundLine only formats that record,
 * escaping each text taken from the port or the display.
 */
#include "control/found_display.h"

#include "control/dispatcher.h"
#include "firmware/boot_loader_line.h"
#include "platform/port_list.h"
#include "platform/printable_line.h"

namespace vfd {

FoundDisplay DescribeFoundDisplay(const Dispatcher& d, const std::string& byIdFolder) {
  FoundDisplay found;
  found.port = d.CurrentPort();
  // The single port is described on its own, and the one entry's byId is taken.
  found.byId = DescribePorts({found.port}, byIdFolder).front().byId;
  // The boot loader listens at its own fixed setting, which no settings probe built.
  found.lineSettings = d.Link().bootMode ? kBootLoaderLineText : d.Link().settingsText;
  found.firmware = d.Link().versionText;
  found.bootLoader = d.Link().bootMode;
  return found;
}

std::string FoundLine(const FoundDisplay& found) {
  std::string line = "found the display on " + PrintableLine(found.port);
  if (!found.byId.empty()) line += " (" + PrintableLine(found.byId) + ")";
  line += " at " + PrintableLine(found.lineSettings);
  // A display in its boot loader gets that phrase in place of its firmware text.
  line += found.bootLoader ? ", in its boot loader" : ", firmware " + PrintableLine(found.firmware);
  return line;
}

}  // namespace vfd
