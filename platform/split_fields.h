// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting a short text at a delimiter, with the blanks (spaces, tabs) around each field
// removed: the line settings "9600, n, 8, 1" and the port list "pts/4,pts/5".
#pragma once

#include <string_view>
#include <vector>

namespace vfd {

// Always at least one field; "a,,b" gives "a", "", "b". The views point into text.
std::vector<std::string_view> SplitTrimmed(std::string_view text, char delimiter);

// The words of a line of a kernel table, separated by runs of blanks; none when it is blank.
std::vector<std::string_view> SplitWords(std::string_view text);

}  // namespace vfd
