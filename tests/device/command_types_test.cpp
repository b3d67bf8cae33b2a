// SPDX-License-Identifier: GPL-3.0-or-later
// Command-type lists, clear frames and demonstration support of the two variants.
#include "device/command_types.h"

#include <gtest/gtest.h>

#include "fake_link_port.h"

namespace vfd {
namespace {

// Variant 1 orders the same eight names differently: DSP800, POS and ADM787 trade positions 0, 2
// and 3. Variants 0 and 2 both get the common list.
TEST(CommandTypesTest, ListsOfBothVariants) {
  const std::array<std::string, 8> variant1 = {"0=DSP800", "1=ESC/POS", "2=POS",   "3=ADM787",
                                               "4=AEDEX",  "5=UTC/P",   "6=UTC/S", "7=CD5220"};
  const std::array<std::string, 8> common = {"0=POS",   "1=ESC/POS", "2=ADM787", "3=DSP800",
                                             "4=AEDEX", "5=UTC/P",   "6=UTC/S",  "7=CD5220"};
  EXPECT_EQ(CommandTypeEntries(1), variant1);
  EXPECT_EQ(CommandTypeEntries(0), common);
  EXPECT_EQ(CommandTypeEntries(2), common);
}

TEST(CommandTypesTest, Variant1ReportIsMappedOntoItsOwnList) {
  // Pairs of reported and shown codes. '0' is POS in the common list and POS is entry '2' in
  // variant 1's. '9', outside '0'..'7', comes back unchanged. For variant 0 the reported code is
  // shown as it stands.
  const std::pair<char, char> variant1[] = {{'0', '2'}, {'1', '1'}, {'2', '3'}, {'3', '0'},
                                            {'4', '4'}, {'7', '7'}, {'9', '9'}};
  for (const auto& [reported, shown] : variant1)
    EXPECT_EQ(CommandTypeFromDisplay(reported, 1), shown) << reported;
  for (char reported : {'0', '2', '3'}) EXPECT_EQ(CommandTypeFromDisplay(reported, 0), reported);

  // The reported command set keeps its name across the mapping: DSP800 is '3' in the common
  // list and entry 0 of variant 1's.
  for (char reported = '0'; reported <= '7'; ++reported) {
    // The text after the "N=" prefix must name the same command set on both sides, e.g. reported
    // '3' (DSP800) shows as '0', whose entry is "0=DSP800".
    const size_t shown = static_cast<size_t>(CommandTypeFromDisplay(reported, 1) - '0');
    EXPECT_EQ(CommandTypeEntries(1)[shown].substr(2),
              CommandTypeEntries(0)[static_cast<size_t>(reported - '0')].substr(2));
  }
}

TEST(CommandTypesTest, ClearFrameFollowsTheCommandSet) {
  // DSP800 gets a six-byte frame. ESC/POS, POS, ADM787 and CD5220 get form feed 0C. AEDEX, UTC/P
  // and UTC/S get 1F. Each table follows the names in that variant's order.
  const std::string dsp = "04 01 43 31 58 17", ff = "0C", us = "1F";
  // Indexed by command type '0'..'7'.
  const std::string variant1[] = {dsp, ff, ff, ff, us, us, us, ff};
  const std::string common[] = {ff, ff, ff, dsp, us, us, us, ff};
  for (char type = '0'; type <= '7'; ++type) {
    const size_t i = static_cast<size_t>(type - '0');
    EXPECT_EQ(test::Hex(ClearFrame(type, 1)), variant1[i]) << type;
    EXPECT_EQ(test::Hex(ClearFrame(type, 0)), common[i]) << type;
  }
  // A type outside '0'..'7' gives no frame in either variant.
  for (char outside : {'8', '/', '\0'}) {
    EXPECT_TRUE(ClearFrame(outside, 1).empty());
    EXPECT_TRUE(ClearFrame(outside, 0).empty());
  }
}

TEST(CommandTypesTest, DemoOnlyInDsp800EscPosPosAndCd5220) {
  // Digit i says whether type '0'+i supports the demo. In both strings the ones fall on DSP800,
  // ESC/POS, POS and CD5220 in that variant's order.
  const std::string variant1 = "11100001";  // command types '0'..'7'
  const std::string common = "11010001";
  for (char type = '0'; type <= '7'; ++type) {
    const size_t i = static_cast<size_t>(type - '0');
    EXPECT_EQ(DemoSupported(type, 1), variant1[i] == '1') << type;
    EXPECT_EQ(DemoSupported(type, 0), common[i] == '1') << type;
  }
  EXPECT_FALSE(DemoSupported('8', 0));
  EXPECT_FALSE(DemoSupported('\0', 1));
}

}  // namespace
}  // namespace vfd
