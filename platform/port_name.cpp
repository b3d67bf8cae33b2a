#include "platform/port_name.h"

namespace vfd {
namespace {

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '.' || c == '_' || c == '-' || c == '+' || c == ':';
}

bool IsSafeComponent(std::string_view component) {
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
    if (!IsSafeComponent(name.substr(start, slash - start))) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::string DevicePathOf(std::string_view name) { return "/dev/" + std::string(name); }

}  // namespace vfd
