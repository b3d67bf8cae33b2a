// SPDX-License-Identifier: GPL-3.0-or-later
// Text files as the display's tools read them: a CR LF pair counts as one character, and
// lines end in CR LF, LF or CR.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vfd {

// Characters as a text-mode read counts them.
size_t TextModeChars(std::string_view text);

// The lines of text, without their ends; a final line end opens no empty line. The views
// point into text.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace vfd
