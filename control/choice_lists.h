// SPDX-License-Identifier: GPL-3.0-or-later
// The choice lists of the configuration page and where they come from: built-in tables,
// replaced entry by entry from res/Setup.ini by GetInitConfig.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device/settings_text.h"

namespace vfd {

inline constexpr std::array<const char*, 3> kParityTexts = {"None", "Even", "Odd"};
inline constexpr std::array<const char*, 2> kDataBitsTexts = {"7", "8"};

inline constexpr int kCharacterSetEntries = 15;
inline constexpr int kCodePageEntries = 40;
inline constexpr int kCommandTypeEntries = 8;
// Longest item text of each list (its entry width less the terminator).
inline constexpr size_t kCharacterSetTextMaxBytes = 63;
inline constexpr size_t kCodePageTextMaxBytes = 39;
inline constexpr size_t kCommandTypeTextMaxBytes = 19;

// The number of the user-defined character set and code page.
inline constexpr uint8_t kUserDefinedNumber = 31;

struct ChoiceLists {
  ChoiceLists();  // the built-in content

  std::array<std::string, kCharacterSetEntries> characterSets;  // "0=USA" .. "31=USER-..."
  std::array<std::string, kCodePageEntries> codePages;          // "" until Setup.ini
  std::array<int32_t, kCodePageEntries> codePageNumbers{};      // platform code page; 0 default
  std::array<std::string, kCommandTypeEntries> commandTypes;    // "0=POS" ..
  int charCodeCount = 0;  // code-page entries that Setup.ini supplied
};

// Reads resDir + "/Setup.ini" into lists; without the file nothing changes. Sections
// "CHARACTER SET", "CHARACTER CODE", "CHARACTER CODE NUMBER" and "COMMAND TYPE" (exact
// names) are applied in file order; each accepted line fills the next entry of its list.
// A line is skipped, with a trace line, when its number is not a decimal 0..255, its list
// is full, or (CHARACTER CODE NUMBER) N is not below 40 or P is not a number. An item text
// longer than its entry is cut at a UTF-8 boundary (the number in front stays), traced.
void GetInitConfig(const std::string& resDir, ChoiceLists& lists);

// Field n (from 1) of text split at delimiter (its first character; "," when empty). Two
// adjacent delimiters give an empty field; the rest after the last delimiter is a field
// when not empty. Empty when text is empty, n < 1 or there are fewer than n fields.
std::string FieldOfText(std::string_view text, std::string_view delimiter, int n);

// The number of a list item: field 1 at "=" as a decimal 0..255 (blanks around it allowed).
// nullopt for an item without a number; the change handler then leaves the record alone.
std::optional<uint8_t> ItemNumber(std::string_view itemText);

// The platform code page for a code-page number as stored in the record: the table entry,
// or 0 (the default conversion) for a number of 40 or more.
int PlatformCodePage(const ChoiceLists& lists, uint8_t codePage);

}  // namespace vfd
