// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_lines.h"

namespace vfd {

// Each CR directly followed by LF is counted once: "a\r\nb" has 4 bytes and counts 3, while a lone
// CR or LF still counts one.
size_t TextModeChars(std::string_view text) {
  size_t count = text.size();
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') --count;
  return count;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    // A CR LF pair ends one line, and any other CR or LF ends one on its own: "a\r\rb" gives "a",
    // "" and "b", and "a\n" gives only "a".
    const size_t next = (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
                            ? end + 2
                            : end + 1;
    text.remove_prefix(next);
  }
  return lines;
}

}  // namespace vfd
