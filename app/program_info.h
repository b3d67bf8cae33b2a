// SPDX-License-Identifier: GPL-3.0-or-later
// What `vfdconfig --help` and `vfdconfig --version` print. Answered before anything else
// starts: no window system, no port list, no display touched.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vfd {

inline constexpr const char* kHelpOption = "--help";
inline constexpr const char* kHelpShortOption = "-h";
inline constexpr const char* kVersionOption = "--version";

// The help or the version text when args (argv[1..]) ask for one anywhere (the first such
// option wins), else nullopt and the program runs.
std::optional<std::string> ProgramInfoText(const std::vector<std::string>& args);

}  // namespace vfd
