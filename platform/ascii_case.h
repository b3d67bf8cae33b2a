// SPDX-License-Identifier: GPL-3.0-or-later
// Letter case without the locale: names in INI files, keys in settings files and the words of
// the firmware-variant rules compare their ASCII letters without regard to case, and leave
// every other byte (UTF-8 included) as it is.
#pragma once

#include <algorithm>
#include <string_view>

namespace vfd {

constexpr char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// True when part occurs in text; an empty part occurs everywhere.
constexpr bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char x, char y) { return LowerAscii(x) == LowerAscii(y); }) !=
             text.end() ||
         part.empty();
}

}  // namespace vfd
