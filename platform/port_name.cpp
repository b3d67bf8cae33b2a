// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/port_name.h"

#include <filesystem>
#include <system_error>

namespace vfd {
namespace {

bool IsNameCharacter(char c) {
  // No slash is accepted here: IsSafePortName splits at slashes before it checks each component.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '.' || c == '_' || c == '-' || c == '+' || c == ':';
}

bool IsSafeComponent(std::string_view component) {
  // Empty components reject "a//b" and a leading or trailing slash; "." and ".." reject any step
  // out of the folder or around in it.
  if (component.empty() || component == "." || component == "..") return false;
  for (char c : component)
    if (!IsNameCharacter(c)) return false;
  return true;
}

}  // namespace

bool IsSafePortName(std::string_view name) {
  if (name.empty() || name.size() > kMaxPortNameLength) return false;
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    // When no slash follows, slash - start wraps to a huge count and substr takes the rest:
    // "pts/4" checks "pts", then "4", and returns true.
    if (!IsSafeComponent(name.substr(start, slash - start))) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::string DevicePathOf(std::string_view name) { return "/dev/" + std::string(name); }

PortResolution ResolvePortArgument(std::string_view argument, const std::string& devRoot) {
  namespace fs = std::filesystem;
  const std::string given(argument);
  if (given.empty()) return {{}, "no port given: name one, for instance ttyUSB0 or /dev/ttyUSB0"};
  const bool isPath = given.front() == '/';
  if (!isPath && !IsSafePortName(given))
    return {{}, "\"" + given + "\" is not a port name: give a name below /dev such as ttyUSB0, "
                "or a path such as /dev/serial/by-id/..."};

  std::error_code error;
  // Both root and target are canonicalized, so links on either side compare as the real paths they
  // lead to.
  const fs::path root = fs::canonical(devRoot, error);
  if (error) return {{}, "there is no " + devRoot + " folder"};
  const fs::path path = isPath ? fs::path(given) : fs::path(devRoot) / given;
  const fs::path device = fs::canonical(path, error);
  if (error) {
    // canonical also fails on a dangling link; read_symlink tells that case apart, so a by-id link
    // whose adapter is unplugged gets its own message.
    std::error_code notLink;
    const fs::path target = fs::read_symlink(path, notLink);
    if (!notLink)
      return {{}, path.string() + " leads to " + target.string() +
                      ", which does not exist: is the adapter plugged in?"};
    return {{}, "there is no port " + path.string()};
  }
  const fs::path below = device.lexically_relative(root);
  const std::string name = below.string();
  // An empty relative path, or one starting with "..", means the device lies outside root: root
  // /dev with device /tmp/x gives "../tmp/x". The resolved name is checked again, since a link
  // target may hold characters the check rejects.
  if (below.empty() || name.starts_with("..") || !IsSafePortName(name))
    return {{}, path.string() + " leads to " + device.string() + ", which is not a device below " +
                    devRoot};
  return {name, {}};
}

}  // namespace vfd
