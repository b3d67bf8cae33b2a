// SPDX-License-Identifier: GPL-3.0-or-later
// Text from the display printed as one line: nothing in it can start a line of its own or
// drive the terminal.
#include "platform/printable_line.h"

#include <gtest/gtest.h>

namespace vfd {
namespace {

TEST(PrintableLine, EscapesEveryControlAndEveryByteThatIsNoText) {
  struct Case {
    std::string text;
    const char* shown;
  };
  const Case cases[] = {
      {"PN:VFD2X20 V1.03", "PN:VFD2X20 V1.03"},
      {"V1.0\n[PASS!] PASS!", "V1.0\\n[PASS!] PASS!"},  // a forged log line stays on this one
      {"a\tb\rc", "a\\tb\\rc"},
      {"\x1B[2J\x07", "\\x1B[2J\\x07"},                 // an escape sequence and a bell
      {std::string("a\0b", 3), "a\\x00b"},
      {"del\x7F", "del\\x7F"},
      {"C:\\new", "C:\\\\new"},                        // a backslash cannot fake an escape
      {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"},
      {"Gr\x81\xE1" "e", "Gr\\x81\\xE1e"},               // code-page bytes, not UTF-8
      {"\xC2\x85next", "\\u{0085}next"},               // the C1 next-line control
      {"a\xE2\x80\xA8" "b", "a\\u{2028}b"},            // the line separator
      {"\xE2\x80\xAE" "txt.exe", "\\u{202E}txt.exe"},  // a right-to-left override
      {"\xC3", "\\xC3"},                               // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableLine(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace vfd
