// SPDX-License-Identifier: GPL-3.0-or-later
// Sending the logo: eight page frames, one per page of the LogoBuffer, 100 ms apart.
//
//   02 FC 01 <p> 00 F0 <240 column bytes of page p, column 0 first>    246 bytes
//
// The display answers nothing to a page frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "device/device_link.h"
#include "device/outcome.h"
#include "logo/logo_buffer.h"

namespace vfd {

// The frame that carries page `page` (0..7) of the buffer.
std::vector<uint8_t> LogoPageFrame(const LogoBuffer& buffer, int page);

// Writes the eight page frames on the link, each followed by betweenPages (may be empty: the
// window processes its pending messages there) and the pause kPauses.logoPageMs.
// NOT_CONNECT without sending when no display is connected (or the line is lent);
// DATA_NOT_WRITE when a page frame did not leave whole (the pages after it are not sent), or
// when a stop request (link.stop) came: the pages after the one on the wire are not sent.
// link.progress hears the percentage after each page.
Outcome SendLogoToDevice(DeviceLink& link, const LogoBuffer& buffer,
                         const std::function<void()>& betweenPages = {});

}  // namespace vfd
