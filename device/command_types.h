// SPDX-License-Identifier: GPL-3.0-or-later
// The command sets the display can emulate, and what the link does with each: the entry
// names of the configuration page's list, the screen-clear frame, whether the display has
// a demonstration in that set. commandType is an index ('0'..'7') into the list of the
// display's variant, and the two variants order the list differently.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vfd {

enum class CommandSet { kDsp800, kEscPos, kPos, kAdm787, kAedex, kUtcP, kUtcS, kCd5220 };

inline constexpr size_t kCommandTypeCount = 8;

// The command set at commandType in the variant's list; none outside '0'..'7'.
std::optional<CommandSet> CommandSetOf(char commandType, int32_t variant);

// The eight list entries of the variant, "0=POS" ... "7=CD5220".
std::array<std::string, kCommandTypeCount> CommandTypeEntries(int32_t variant);

// A variant-1 display reports its command type in the common order; this gives the index
// into its own list ('0' -> '2', '2' -> '3', '3' -> '0', others unchanged).
char CommandTypeFromDisplay(char reported, int32_t variant);

// The frame that clears the screen in the command set in force; empty (send nothing) for a
// command type outside '0'..'7'.
std::vector<uint8_t> ClearFrame(char commandType, int32_t variant);

// The demonstration exists in DSP800, ESC/POS, POS and CD5220 only.
bool DemoSupported(char commandType, int32_t variant);

}  // namespace vfd
