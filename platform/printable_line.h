// SPDX-License-Identifier: GPL-3.0-or-later
// Text that comes from the display (its firmware text, its message) made safe to print as one
// line of a terminal or a log: a line feed in a firmware text must not start a line of its
// own (and forge a "[PASS!]" line in an installer's log), an escape sequence must not reach
// the terminal, and bytes that are no text must show as what they are.
#pragma once

#include <string>
#include <string_view>

namespace vfd {

// The text with every control character escaped, C style:
//   \\ for a backslash; \n, \r, \t for line feed, carriage return and tab;
//   \xNN for every other byte below 0x20, for 0x7F, and for every byte that is not part of
//        well-formed UTF-8;
//   \u{NNNN} for the C1 controls U+0080..U+009F, the line and paragraph separators U+2028
//        and U+2029, and the direction overrides and isolates U+202A..U+202E, U+2066..U+2069,
//        which would reorder what a terminal shows.
// Printable ASCII and every other UTF-8 character pass unchanged.
std::string PrintableLine(std::string_view text);

}  // namespace vfd
