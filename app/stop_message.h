// SPDX-License-Identifier: GPL-3.0-or-later
// What a run without a screen says on standard error when a signal asks it to stop, as a pure
// function of what it is doing then.
#pragma once

#include <optional>
#include <string>

namespace vfd {

// signal: its number; count: how many stop requests have come, this one included; step: the
// switch running now ("" between steps); secondsLeft: the time the step's stage still needs,
// when known. One line, with its line feed.
std::string StopMessage(int signal, int count, const std::string& step,
                        std::optional<int> secondsLeft);

}  // namespace vfd
