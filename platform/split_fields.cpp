// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/split_fields.h"

namespace vfd {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// Each pass takes the text up to the next delimiter, or to the end once none is left, so n
// delimiters always give n + 1 fields; an empty text gives one empty field.
std::vector<std::string_view> SplitTrimmed(std::string_view text, char delimiter) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(delimiter, start);
    // A length of npos makes substr take the rest of the text.
    fields.push_back(TrimBlanks(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// Skips blanks, then takes each run of non-blanks as one word; only spaces and tabs separate
// words, so a text of blanks alone gives none.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    if (IsBlank(text[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace vfd
