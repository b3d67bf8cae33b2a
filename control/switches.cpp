// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/switches.h"

#include <array>
#include <utility>

namespace vfd {

namespace {

constexpr size_t kSwitchChars = 2;          // "/p"
// The value begins one character after the switch, whatever that character is.
constexpr size_t kValueStart = kSwitchChars + 1;  // past the one separator character

constexpr std::array<std::pair<std::string_view, SwitchKind>, 8> kSwitches = {{
    {"/p", SwitchKind::kPort},
    {"/u", SwitchKind::kUpdate},
    {"/c", SwitchKind::kConfigure},
    {"/f", SwitchKind::kFont},
    {"/v", SwitchKind::kVerify},
    {"/a", SwitchKind::kAutoScan},
    {"/q", SwitchKind::kQuit},
    {"/l", SwitchKind::kLogo},
}};

}  // namespace

// Only the first two characters are compared, case-sensitively, so "/px" also counts as the port
// switch. "/p=COM3" gives the value "COM3", and "/p" alone gives an empty value.
std::optional<Switch> RecogniseSwitch(std::string_view argument) {
  const std::string_view prefix = argument.substr(0, kSwitchChars);
  for (const auto& [name, kind] : kSwitches) {
    if (prefix != name) continue;
    const std::string_view value =
        argument.size() > kValueStart ? argument.substr(kValueStart) : std::string_view();
    return Switch{kind, std::string(value)};
  }
  return std::nullopt;
}

}  // namespace vfd
