// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printable_line.h"

#include <cstdint>
#include <cstdio>

#include "platform/code_page.h"

namespace vfd {
namespace {

bool IsHiddenControl(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// The length of the well-formed UTF-8 sequence at the front of text (2 to 4 bytes) and its
// code point; length 0 when there is none.
struct Sequence {
  size_t length = 0;
  char32_t codePoint = 0;
};
Sequence SequenceAt(std::string_view text) {
  const auto lead = static_cast<uint8_t>(text[0]);
  // Continuation bytes 0x80..0xBF get length 0; bytes below 0x80 have already been handled by the
  // caller, so length 0 marks a stray byte.
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  // Decoding happens only after IsValidUtf8 accepts those bytes; text shorter than the length
  // gives length 0.
  if (length == 0 || text.size() < length || !IsValidUtf8(text.substr(0, length))) return {};
  // Keeps the payload bits of the lead byte, mask 0x7F >> length: for C3 A9 the mask is 0x1F, and
  // 0x03 << 6 | 0x29 gives 0xE9.
  char32_t c = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) c = c << 6 | (static_cast<uint8_t>(text[i]) & 0x3F);
  return {length, c};
}

}  // namespace

std::string PrintableLine(std::string_view text) {
  std::string out;
  char escaped[16];
  while (!text.empty()) {
    const auto byte = static_cast<uint8_t>(text[0]);
    size_t taken = 1;
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else if (const Sequence s = SequenceAt(text); s.length == 0) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      taken = s.length;
      if (IsHiddenControl(s.codePoint)) {
        std::snprintf(escaped, sizeof escaped, "\\u{%04X}", static_cast<unsigned>(s.codePoint));
        out += escaped;
      } else {
        out += text.substr(0, taken);
      }
    }
    text.remove_prefix(taken);
  }
  return out;
}

}  // namespace vfd
