// SPDX-License-Identifier: GPL-3.0-or-later
// The low-latency mode of USB serial adapters (ASYNC_LOW_LATENCY): without it an adapter
// holds received bytes up to 16 ms before handing them over, which makes every one of the
// boot loader's ~7,700 go-ahead round trips of an update cost that much instead of ~1 ms.
// A line runs in low-latency mode while it is open; its former mode is restored at close.
#pragma once

#include <optional>

namespace vfd {

// Sets the mode of the tty on fd; the former mode, or nullopt where the driver has no such
// mode (a pseudo-terminal, most on-board UARTs): then nothing changed.
std::optional<bool> SetLowLatency(int fd, bool on);

}  // namespace vfd
