// SPDX-License-Identifier: GPL-3.0-or-later
// The display's boot loader as the computer's side meets it: the line it listens on, the
// time-outs its slow answers need and the pauses it asks for. The request shapes are in
// isp_request.h, the flash geometry in embed_flash.h.
//
// Header only and built on platform/ alone, so that the scan and the programming port in
// device/ ask the same description as the update in firmware/ without depending on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/link_port.h"

namespace vfd {

// 115200 bits per second, no parity, 8 data bits, 1 stop bit, whatever the application's
// own setting is.
inline constexpr const char* kBootLoaderLineText = "115200,n,8,1";
// Read interval 3000 ms; read and write 1000 ms per byte plus 1000 ms: the boot loader
// answers an erase only when the page is erased.
inline constexpr SerialTimeouts kBootLoaderTimeouts{3000, 1000, 1000, 1000, 1000};

// Its answer to the sync request (40 F0 00 ..), the first sign that it listens.
inline constexpr uint8_t kSyncAnswer = 0xAA;

// Before every request header during programming.
inline constexpr int kRequestWaitMs = 20;
// After the enter-boot frame (18 CB 66 72 82), before its AA is read.
inline constexpr int kEnterBootAnswerWaitMs = 100;
// After the sync request on the freshly switched line, before its AA is read.
inline constexpr int kSyncAnswerWaitMs = 30;

}  // namespace vfd
