// SPDX-License-Identifier: GPL-3.0-or-later
// The power-up message between the record's 24 bytes and the edit field's text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "device/device_config.h"

namespace vfd {

// Bytes of the message that the edit field shows.
inline constexpr size_t kMessageShownBytes = 21;

// The first 21 bytes of config.message converted from platformCodePage to UTF-8 (trailing
// spaces kept; conversion stops at a zero byte).
std::string MessageToText(const DeviceConfig& config, int platformCodePage);

// Fills config.message with spaces, then puts the text converted to platformCodePage at its
// front, cut at a character boundary so that it fits the 24 bytes.
void TextToMessage(std::string_view utf8, int platformCodePage, DeviceConfig& config);

}  // namespace vfd
