// SPDX-License-Identifier: GPL-3.0-or-later
// Moves a display that runs its application into its boot loader, on the window's link.
#pragma once

#include "device/device_link.h"
#include "device/outcome.h"

namespace vfd {

// On the window's line, in this order (each answer read with the exchange helper):
//   02 F6 38 31 30 (variant 1: 02 F6 38 30 31)   the display to 9600,N,8; 100 ms
//   the computer's side to 9600,N,8 with the boot loader's generous time-outs
//   18 CB 66 72 82                               enter the boot loader; 100 ms; answer AA
//   the computer's side to 115200
//   40 F0 00 00 00 00 00 00                      sync; 30 ms; answer AA
// SUCCESS leaves the link open at 115200. NOT_CONNECT without a link (nothing is sent);
// UNKNOW_ERROR for any other failure, with the step in the detail (kSwitchRefused when the
// application did not take the switch), the link closed where the line could not be set up
// or the sync failed, and left open where the enter-boot answer was wrong.
Outcome EnterISP(DeviceLink& link);

inline constexpr char kSwitchRefused[] =
    "the display did not take the switch into its boot loader (no AA to 18 CB 66 72 82)";

}  // namespace vfd
