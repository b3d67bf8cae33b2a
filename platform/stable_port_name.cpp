// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stable_port_name.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/port_name.h"

namespace vfd {

// Compares canonical paths: the port's node with links resolved against each link's resolved
// target, so a match means both lead to the same node. The links are sorted so that with several
// the first in name order wins; a folder that cannot be listed stops the listing early and can
// leave no candidates, and then the port name comes back.
std::string StablePortName(const std::string& portName, const std::string& byIdFolder) {
  if (!IsSafePortName(portName)) return portName;
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path device = fs::canonical(DevicePathOf(portName), error);
  if (error) return portName;

  std::vector<fs::path> links;
  for (fs::directory_iterator it(byIdFolder, error), end; !error && it != end;
       it.increment(error)) {
    links.push_back(it->path());
  }
  std::sort(links.begin(), links.end());
  for (const fs::path& link : links) {
    std::error_code unresolved;
    if (fs::canonical(link, unresolved) == device && !unresolved) return link.string();
  }
  return portName;
}

PortIdentity IdentifyPort(const std::string& portName, const std::string& byIdFolder,
                          const std::string& sysClassTty) {
  PortIdentity port{portName, {}, {}};
  if (!IsSafePortName(portName)) return port;
  if (std::string stable = StablePortName(portName, byIdFolder); stable != portName)
    port.byId = std::move(stable);
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path device = fs::canonical(fs::path(sysClassTty) / portName / "device", error);
  if (error) return port;
  // A device path ending in the port's own name, such as ttyUSB0, is replaced by its parent, so a
  // re-plug that renames the tty keeps the same path.
  if (device.filename() == fs::path(portName).filename()) device = device.parent_path();
  port.devicePath = device.string();
  return port;
}

// A by-id link on one side only is ignored and the sysfs paths are compared instead; with neither
// pair complete, the names decide.
bool SamePort(const PortIdentity& a, const PortIdentity& b) {
  if (!a.byId.empty() && !b.byId.empty()) return a.byId == b.byId;
  if (!a.devicePath.empty() && !b.devicePath.empty()) return a.devicePath == b.devicePath;
  return a.name == b.name;
}

}  // namespace vfd
