// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/variant_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <optional>

#include "platform/ascii_case.h"

namespace vfd {
namespace {

// The words are matched as parts of list items without regard to case (ItemsToRemove), so each
// word removes every item that contains it.
constexpr char kUserDefined[] = "USER-DEFINE";
constexpr char kArabic[] = "Arabic";
constexpr char kTraditionalChinese[] = "CP-950";
constexpr char kSimplifiedChinese[] = "CP-936";
constexpr char kVietnamese[] = "1258";
constexpr char kViscii[] = "VISCII";

// KRT0 firmware before version 8 lacks the Vietnamese code pages. The version is the three
// digits after the first '(' of the firmware text.
constexpr size_t kVersionDigits = 3;
// The three digits are read as a decimal number: "007" gives 7 and loses the Vietnamese pages,
// while "008" or "012" keeps them.
constexpr int kFirstKrt0VersionWithVietnamese = 8;

// The lists RemoveFromAll touches, in this order; a word removed from all four adds four removals.
constexpr std::array<RuleList, 4> kAllLists = {RuleList::kCharacterSet, RuleList::kCodePage,
                                               RuleList::kDefaultCharacterSet,
                                               RuleList::kDefaultCodePage};

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Adds one removal per pair, list by list and then word by word: lists {kCodePage} with words
// {CP-950, CP-936} add two removals for kCodePage in word order. Only removals are collected;
// nothing is removed from any list here.
void Remove(VariantEffects& e, std::initializer_list<RuleList> lists,
            std::initializer_list<const char*> words) {
  for (const RuleList list : lists)
    for (const char* word : words) e.removals.push_back(ListRemoval{list, word});
}

void RemoveFromAll(VariantEffects& e, const char* word) {
  for (const RuleList list : kAllLists) e.removals.push_back(ListRemoval{list, word});
}

// The three characters after the first '(' when they are decimal digits.
std::optional<std::string> Krt0Version(std::string_view firmwareText) {
  const size_t open = firmwareText.find('(');
  // The size test runs only once '(' is found, so size() - open - 1 cannot wrap; it counts the
  // characters after '(', and "KRT(12", with two, gives no version.
  if (open == std::string_view::npos || firmwareText.size() - open - 1 < kVersionDigits)
    return std::nullopt;
  const std::string_view digits = firmwareText.substr(open + 1, kVersionDigits);
  // Any non-digit among the three, as in "(1a3", gives no version, which the caller reports as
  // unreadable.
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::string(digits);
}

// Runs for texts containing 7QXKRT0, after the KRT rule; the two Chinese code pages always go, and
// the Vietnamese pages go only for a readable version below 8.
void Krt0Rule(std::string_view firmwareText, VariantEffects& e) {
  e.traceLines.emplace_back("This is KRT0 firmware, disable CP-950 (Traditional Chinese) font.");
  e.traceLines.emplace_back("This is KRT0 firmware, disable CP-936 (Simplified Chinese) font.");
  Remove(e, {RuleList::kCodePage}, {kTraditionalChinese, kSimplifiedChinese});
  // Without a ')' no version is looked for and the Vietnamese pages stay, with no trace line; the
  // ')' may stand anywhere in the text.
  if (!Contains(firmwareText, ")")) return;
  const std::optional<std::string> version = Krt0Version(firmwareText);
  if (!version) {
    // Without a readable version the display is taken to have the Vietnamese code pages,
    // as when its text carries no version at all.
    e.traceLines.emplace_back("KRT0 firmware version unreadable, Windows-1258 and VISCII kept.");
    return;
  }
  // std::stoi sees only three decimal digits here, so it cannot fail.
  if (std::stoi(*version) >= kFirstKrt0VersionWithVietnamese) return;
  // 128 bytes hold the fixed text and the three digits.
  char line[128];
  std::snprintf(line, sizeof line,
                "This is KRT0 firmware ver:%s, disable Windows-1258 (Vietnamese) and VISCII font.",
                version->c_str());
  e.traceLines.emplace_back(line);
  Remove(e, {RuleList::kCodePage}, {kVietnamese, kViscii});
}

}  // namespace

// The rules are independent: a text matching several substrings collects the effects of each, in
// the order below. 7QXKRT does not contain 7QXRT, so a KRT text sets off the LCM rule only if it
// also carries 7QXRT.
VariantEffects FirmwareVariantRules(std::string_view firmwareText) {
  VariantEffects e;
  if (Contains(firmwareText, "7QXRT")) {
    e.traceLines.emplace_back("This is LCM firmware, disable user font and Arabic function.");
    e.hideUserFontTab = true;
    RemoveFromAll(e, kUserDefined);
    RemoveFromAll(e, kArabic);
    e.hideCodePageRows = true;
  }
  if (Contains(firmwareText, "7QXKRT")) {
    e.traceLines.emplace_back("This is KRT firmware, disable user font.");
    e.hideUserFontTab = true;
    e.showLogoTab = true;
    RemoveFromAll(e, kUserDefined);
    if (Contains(firmwareText, "7QXKRT0")) Krt0Rule(firmwareText, e);
    if (Contains(firmwareText, "7QXKRT1") || Contains(firmwareText, "7QXKRT2")) {
      e.traceLines.emplace_back(
          "This is KRT1 and KRT2 firmware, disable Windows-1258 (Vietnamese) font.");
      e.traceLines.emplace_back("This is KRT1 and KRT2 firmware, disable VISCII font.");
      Remove(e, {RuleList::kCodePage}, {kVietnamese, kViscii});
    }
  }
  // This rule writes no trace line; Arabic leaves both character-set lists and five words leave
  // both code-page lists, twelve removals in all.
  if (Contains(firmwareText, "7QXWT")) {
    Remove(e, {RuleList::kCharacterSet, RuleList::kDefaultCharacterSet}, {kArabic});
    Remove(e, {RuleList::kCodePage, RuleList::kDefaultCodePage},
           {kArabic, kTraditionalChinese, kSimplifiedChinese, kVietnamese, kViscii});
  }
  return e;
}

bool ItemContainsWord(std::string_view item, std::string_view word) {
  return ContainsIgnoringCase(item, word);
}

std::vector<size_t> ItemsToRemove(const std::vector<std::string>& items, std::string_view word) {
  std::vector<size_t> positions;
  // Counting down with i-- > 0 visits the last index first and does nothing for an empty list;
  // items {"a", "CP-950 x", "cp-950"} with CP-950 give {2, 1}.
  for (size_t i = items.size(); i-- > 0;) {
    if (ItemContainsWord(items[i], word)) positions.push_back(i);
  }
  return positions;
}

}  // namespace vfd
