// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/choice_lists.h"

#include <charconv>
#include <limits>
#include <span>

#include "platform/code_page.h"
#include "platform/debug_trace.h"
#include "platform/ini_file.h"
#include "platform/whole_file.h"

namespace vfd {
namespace {

constexpr char kSetupFileName[] = "Setup.ini";
constexpr char kCharacterSetSection[] = "CHARACTER SET";
constexpr char kCodePageSection[] = "CHARACTER CODE";
constexpr char kCodePageNumberSection[] = "CHARACTER CODE NUMBER";
constexpr char kCommandTypeSection[] = "COMMAND TYPE";
constexpr char kItemDelimiter[] = "=";
constexpr int kMaxItemNumber = 255;  // stored as a byte in the record

constexpr std::array<const char*, kCharacterSetEntries> kCharacterSetBuiltIn = {
    "0=USA",    "1=FRANCE",     "2=GERMANY", "3=U.K.",   "4=DENMARK I",
    "5=SWEDEN", "6=ITALY",      "7=SPAIN",   "8=JAPAN",  "9=NORWAY",
    "10=DENMARK II", "11=SLAWIE", "12=RUSSIA", "13=Arabic", "31=USER-Define Character"};
constexpr std::array<const char*, kCommandTypeEntries> kCommandTypeBuiltIn = {
    "0=POS", "1=ESC/POS", "2=ADM787", "3=DSP800", "4=AEDEX", "5=UTC/P", "6=UTC/S", "7=CD5220"};

// A decimal number between blanks, within 0..maxValue.
std::optional<int> DecimalField(std::string_view text, int maxValue) {
  // Text that is empty or only spaces gives nothing. Only spaces are trimmed, so a tab beside the
  // digits makes from_chars fail.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  int value = -1;
  // from_chars must use up the whole trimmed text. " 12 " gives 12, while "12a" and "+12" fail.
  // "-3" parses, but the range test then refuses it.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > maxValue)
    return std::nullopt;
  return value;
}

void Skip(const char* section, const std::string& line, const char* reason) {
  DebugTrace("Setup.ini [%s]: line \"%s\" skipped, %s", section, line.c_str(), reason);
}

// Each good line fills the next entry of the list, from entry `next` on.
void FillList(const char* section, const std::vector<std::string>& lines,
              std::span<std::string> entries, size_t maxBytes, int& next) {
  for (const std::string& line : lines) {
    // The number is checked before fullness, so a line without a number is traced with that reason
    // even when the list is already full.
    if (!ItemNumber(line)) {
      Skip(section, line, "its number in front of '=' is not a decimal 0..255");
      continue;
    }
    // next belongs to the caller. For code pages it is lists.charCodeCount, which therefore ends
    // as the number of entries Setup.ini filled.
    if (next >= static_cast<int>(entries.size())) {
      Skip(section, line, "the list is full");
      continue;
    }
    // The kept text is at most maxBytes bytes: a 25-byte command-type line keeps 19.
    const std::string_view kept = CutUtf8(line, maxBytes);
    if (kept.size() < line.size())
      DebugTrace("Setup.ini [%s]: line \"%s\" cut to %zu bytes", section, line.c_str(), maxBytes);
    entries[next++] = std::string(kept);
  }
}

void FillCodePageNumbers(const std::vector<std::string>& lines, ChoiceLists& lists) {
  for (const std::string& line : lines) {
    // N must name one of the 40 entries (0..39), while P may be any non-negative int32. A later
    // line with the same N overwrites the earlier value, and entries that no line names stay 0.
    const std::optional<int> n = DecimalField(FieldOfText(line, kItemDelimiter, 1),
                                              kCodePageEntries - 1);
    const std::optional<int> p =
        DecimalField(FieldOfText(line, kItemDelimiter, 2), std::numeric_limits<int32_t>::max());
    if (!n || !p) {
      Skip(kCodePageNumberSection, line, "it is not N=P with N below 40 and P a code page");
      continue;
    }
    lists.codePageNumbers[*n] = *p;
  }
}

}  // namespace

// codePages is not filled here, so it stays empty until Setup.ini supplies entries.
ChoiceLists::ChoiceLists() {
  for (int i = 0; i < kCharacterSetEntries; ++i) characterSets[i] = kCharacterSetBuiltIn[i];
  for (int i = 0; i < kCommandTypeEntries; ++i) commandTypes[i] = kCommandTypeBuiltIn[i];
}

void GetInitConfig(const std::string& resDir, ChoiceLists& lists) {
  const std::string path = resDir + "/" + kSetupFileName;
  WholeFile failure;
  const std::optional<IniFile> ini = IniFile::Load(path, &failure);
  // A missing file is silent, while any other load failure is traced. Either way the lists are
  // left untouched.
  if (!ini) {  // the built-in texts and lists stay
    if (failure.error != WholeFileError::kMissing)
      DebugTrace("Built-in choice lists kept: %s", failure.why.c_str());
    return;
  }
  // Positions start at 0, so the first accepted line replaces built-in entry 0. Three good COMMAND
  // TYPE lines replace entries 0..2, and entries 3..7 keep their built-in texts.
  int nextCharacterSet = 0;
  int nextCommandType = 0;
  for (const std::string& section : ini->SectionNames()) {
    const std::vector<std::string> lines = ini->SectionLines(section);
    if (section == kCharacterSetSection)
      FillList(kCharacterSetSection, lines, lists.characterSets, kCharacterSetTextMaxBytes,
               nextCharacterSet);
    else if (section == kCodePageSection)
      FillList(kCodePageSection, lines, lists.codePages, kCodePageTextMaxBytes,
               lists.charCodeCount);
    else if (section == kCodePageNumberSection)
      FillCodePageNumbers(lines, lists);
    else if (section == kCommandTypeSection)
      FillList(kCommandTypeSection, lines, lists.commandTypes, kCommandTypeTextMaxBytes,
               nextCommandType);
  }
}

std::string FieldOfText(std::string_view text, std::string_view delimiter, int n) {
  if (text.empty() || n < 1) return {};
  // Only the first character of delimiter is used, so "=>" splits at '=' alone.
  const char separator = delimiter.empty() ? ',' : delimiter.front();
  int field = 1;
  for (;;) {
    const size_t end = text.find(separator);
    // For "7=" and n = 2: field 1 ends at index 1, the rest is "", and the empty rest gives "".
    // For "a,,b" and n = 2 the field between the commas is "".
    if (end == std::string_view::npos) {
      // The rest after the last delimiter is a field only when it is not empty.
      return (field == n && !text.empty()) ? std::string(text) : std::string();
    }
    if (field == n) return std::string(text.substr(0, end));
    text.remove_prefix(end + 1);
    ++field;
  }
}

std::optional<uint8_t> ItemNumber(std::string_view itemText) {
  const std::optional<int> n = DecimalField(FieldOfText(itemText, kItemDelimiter, 1),
                                            kMaxItemNumber);
  if (!n) return std::nullopt;
  return static_cast<uint8_t>(*n);
}

int PlatformCodePage(const ChoiceLists& lists, uint8_t codePage) {
  // Numbers of 40 or more, such as 255 from an unset record, fall back to 0.
  return codePage < kCodePageEntries ? lists.codePageNumbers[codePage] : 0;
}

}  // namespace vfd
