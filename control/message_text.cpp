// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/message_text.h"

#include <cstring>

#include "platform/code_page.h"

namespace vfd {

// Only the first 21 of the record's bytes are decoded, and a zero byte ends the text first:
// "HELLO" followed by a zero gives "HELLO".
std::string MessageToText(const DeviceConfig& config, int platformCodePage) {
  const auto* bytes = reinterpret_cast<const char*>(config.message);
  const std::string_view shown(bytes, kMessageShownBytes);
  return DecodeFromCodePage(platformCodePage, shown.substr(0, shown.find('\0')));
}

// Spaces come first so the bytes after a short text are padding rather than the old message; the
// encoder's byte limit keeps the copy inside the field.
void TextToMessage(std::string_view utf8, int platformCodePage, DeviceConfig& config) {
  std::memset(config.message, ' ', sizeof config.message);
  const std::string bytes = EncodeToCodePage(platformCodePage, utf8, sizeof config.message);
  std::memcpy(config.message, bytes.data(), bytes.size());
}

}  // namespace vfd
