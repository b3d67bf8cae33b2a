// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/variant_rules.h"

#include <gtest/gtest.h>

#include "control/choice_lists.h"

namespace vfd {
namespace {

// The lists as res/Setup.ini fills them, cut down to the items the rules act on.
struct Lists {
  // Only the first two lists hold a 31=USER-Define Character item; the default character sets and
  // default code pages lack it, so a removal aimed at them finds nothing there.
  std::vector<std::string> characterSets{"0=USA", "13=Arabic", "31=USER-Define Character"};
  std::vector<std::string> codePages{
      "0=PC437 (USA: Standard Europe)", "15=Windows-1256 (Arabic)",
      "17=Windows-1258 (Vietnamese)",   "23=VISCII (Vietnamese)",
      "24=CP-936 (Simplified Chinese)", "25=CP-950 (Traditional Chinese)",
      "31=USER-Define Character"};
  std::vector<std::string> defaultCharacterSets{"0=USA", "13=Arabic"};
  std::vector<std::string> defaultCodePages{
      "0=PC437 (USA: Standard Europe)", "15=Windows-1256 (Arabic)",
      "17=Windows-1258 (Vietnamese)",   "23=VISCII (Vietnamese)",
      "24=CP-936 (Simplified Chinese)", "25=CP-950 (Traditional Chinese)"};

  // Maps a RuleList to the vector it names, by reference, so that Apply erases from the list
  // itself.
  std::vector<std::string>& Of(RuleList list) {
    switch (list) {
      case RuleList::kCharacterSet: return characterSets;
      case RuleList::kCodePage: return codePages;
      case RuleList::kDefaultCharacterSet: return defaultCharacterSets;
      case RuleList::kDefaultCodePage: return defaultCodePages;
    }
    // Reached only for a value outside the four enumerators; it keeps every path returning a list.
    return characterSets;
  }
  // As the configuration page applies them.
  void Apply(const VariantEffects& effects) {
    // Removals are applied in the order the effects list them, each against the list as earlier
    // removals left it.
    for (const ListRemoval& r : effects.removals) {
      std::vector<std::string>& items = Of(r.list);
      // ItemsToRemove gives positions highest first, so erasing one never shifts a position still
      // to be erased; erasing lowest first would skip or remove the wrong items.
      for (const size_t position : ItemsToRemove(items, r.word))
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
    }
  }
};

using Items = std::vector<std::string>;

// The expected result of one firmware text: the three flags, the item numbers left in each list
// after the removals, and how many trace lines the rules produce.
struct RuleCase {
  const char* name;
  const char* firmwareText;
  bool hideUserFontTab;
  bool showLogoTab;
  bool hideCodePageRows;
  Items characterSetsLeft;        // numbers of what stays, by list
  Items codePagesLeft;
  Items defaultCharacterSetsLeft;
  Items defaultCodePagesLeft;
  size_t traceLines;
};

// Turns each item into its number before the "=", for instance "13=Arabic" into "13", so that the
// cases compare short lists.
Items Numbers(const Items& items) {
  Items numbers;
  for (const std::string& item : items) numbers.push_back(FieldOfText(item, "=", 1));
  return numbers;
}

// Names the case in test listings instead of dumping the struct's bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.firmwareText; }

class VariantRulesTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(VariantRulesTable, RemovesTheEntriesOfItsVariant) {
  const RuleCase& c = GetParam();
  const VariantEffects effects = FirmwareVariantRules(c.firmwareText);
  // A fresh Lists for each case, so removals from one case never reach the next.
  Lists lists;
  lists.Apply(effects);
  EXPECT_EQ(effects.hideUserFontTab, c.hideUserFontTab);
  EXPECT_EQ(effects.showLogoTab, c.showLogoTab);
  EXPECT_EQ(effects.hideCodePageRows, c.hideCodePageRows);
  EXPECT_EQ(Numbers(lists.characterSets), c.characterSetsLeft);
  EXPECT_EQ(Numbers(lists.codePages), c.codePagesLeft);
  EXPECT_EQ(Numbers(lists.defaultCharacterSets), c.defaultCharacterSetsLeft);
  EXPECT_EQ(Numbers(lists.defaultCodePages), c.defaultCodePagesLeft);
  EXPECT_EQ(effects.traceLines.size(), c.traceLines);
}

// Every item number of Lists: a list expected with all its numbers has lost nothing.
const Items kAllSets{"0", "13", "31"};
const Items kAllPages{"0", "15", "17", "23", "24", "25", "31"};
const Items kAllDefaultSets{"0", "13"};
const Items kAllDefaultPages{"0", "15", "17", "23", "24", "25"};

// Between Krt0Old and Krt0New only the version differs: 007 also loses Windows-1258 and VISCII (17
// and 23) and gives a fourth trace line, while 008 keeps them. The lambda names each case by its
// name field.
INSTANTIATE_TEST_SUITE_P(
    Firmware, VariantRulesTable,
    ::testing::Values(
        RuleCase{"Plain", "PN:7QXAT(010)", false, false, false, kAllSets, kAllPages,
                 kAllDefaultSets, kAllDefaultPages, 0},
        // "Arabic" also takes the Arabic code page: the match is on the item's text.
        RuleCase{"Lcm", "7QXRT(003)", true, false, true, {"0"}, {"0", "17", "23", "24", "25"},
                 {"0"}, {"0", "17", "23", "24", "25"}, 1},
        RuleCase{"Krt0Old", "7QXKRT0(007)", true, true, false, {"0", "13"}, {"0", "15"},
                 kAllDefaultSets, kAllDefaultPages, 4},
        RuleCase{"Krt0New", "7QXKRT0(008)", true, true, false, {"0", "13"},
                 {"0", "15", "17", "23"}, kAllDefaultSets, kAllDefaultPages, 3},
        // ")" missing: the version rule does not apply.
        RuleCase{"Krt0NoClose", "7QXKRT0(001", true, true, false, {"0", "13"},
                 {"0", "15", "17", "23"}, kAllDefaultSets, kAllDefaultPages, 3},
        // Version unreadable: Windows-1258 and VISCII are kept, with a trace line.
        RuleCase{"Krt0Unreadable", "7QXKRT0(V1)", true, true, false, {"0", "13"},
                 {"0", "15", "17", "23"}, kAllDefaultSets, kAllDefaultPages, 4},
        RuleCase{"Krt0ShortVersion", "7QXKRT0(1)", true, true, false, {"0", "13"},
                 {"0", "15", "17", "23"}, kAllDefaultSets, kAllDefaultPages, 4},
        RuleCase{"Krt1", "7QXKRT1", true, true, false, {"0", "13"}, {"0", "15", "24", "25"},
                 kAllDefaultSets, kAllDefaultPages, 3},
        RuleCase{"Krt2", "PN:7QXKRT2(009)", true, true, false, {"0", "13"},
                 {"0", "15", "24", "25"}, kAllDefaultSets, kAllDefaultPages, 3},
        RuleCase{"Wt", "7QXWT(002)", false, false, false, {"0", "31"}, {"0", "31"}, {"0"},
                 {"0"}, 0},
        // The rules are case-sensitive on the firmware text.
        RuleCase{"LowerCase", "7qxkrt0(001)", false, false, false, kAllSets, kAllPages,
                 kAllDefaultSets, kAllDefaultPages, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With version 007 every KRT rule fires, so the trace lines come out in a fixed order: the
// user-font line first, then CP-950, CP-936 and the version rule.
TEST(VariantRules, TraceLinesFollowTheRuleOrder) {
  const VariantEffects e = FirmwareVariantRules("7QXKRT0(007)");
  ASSERT_EQ(e.traceLines.size(), 4u);
  EXPECT_EQ(e.traceLines[0], "This is KRT firmware, disable user font.");
  EXPECT_EQ(e.traceLines[1], "This is KRT0 firmware, disable CP-950 (Traditional Chinese) font.");
  EXPECT_EQ(e.traceLines[2], "This is KRT0 firmware, disable CP-936 (Simplified Chinese) font.");
  EXPECT_EQ(e.traceLines[3],
            "This is KRT0 firmware ver:007, disable Windows-1258 (Vietnamese) and VISCII font.");
  // Collects the words of the removals aimed at one list, keeping the order the rules gave them.
  const auto wordsFor = [&e](RuleList list) {
    Items words;
    for (const ListRemoval& r : e.removals)
      if (r.list == list) words.push_back(r.word);
    return words;
  };
  EXPECT_EQ(wordsFor(RuleList::kCodePage),
            (Items{"USER-DEFINE", "CP-950", "CP-936", "1258", "VISCII"}));
  // The user-font word is also aimed at the default character sets, but that list holds no
  // USER-Define item, which is why the Krt0 cases keep kAllDefaultSets.
  EXPECT_EQ(wordsFor(RuleList::kDefaultCharacterSet), (Items{"USER-DEFINE"}));
}

TEST(ItemsToRemove, EveryMatchIgnoringCaseIncludingNeighboursLastFirst) {
  const Items items{"a=Arabic", "b=ARABIC 2", "c=Latin", "d=arabic"};
  // Positions 0, 1 and 3 match regardless of case and of being next to each other, and come back
  // highest first; a word no item holds gives an empty list.
  EXPECT_EQ(ItemsToRemove(items, "Arabic"), (std::vector<size_t>{3, 1, 0}));
  EXPECT_TRUE(ItemsToRemove(items, "Greek").empty());
  EXPECT_TRUE(ItemContainsWord("31=USER-Define Character", "USER-DEFINE"));
  // The word must fit inside the item: a shorter item that only begins like it does not match.
  EXPECT_FALSE(ItemContainsWord("CP-95", "CP-950"));
}

}  // namespace
}  // namespace vfd
