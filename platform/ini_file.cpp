// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ini_file.h"

#include <charconv>

#include "platform/ascii_case.h"

namespace vfd {
namespace {

// Newline is not a blank, because lines are split on it first; '\r' is a blank, so trimming strips
// the CR of CR LF endings.
constexpr std::string_view kBlanks = " \t\r\f\v";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

bool IsComment(std::string_view trimmedLine) {
  return !trimmedLine.empty() && (trimmedLine.front() == ';' || trimmedLine.front() == '#');
}

}  // namespace

std::optional<IniFile> IniFile::Load(const std::string& path, WholeFile* failure) {
  WholeFile file = ReadWholeFile(path, kMaxFileBytes);
  if (file.error == WholeFileError::kNone) return Parse(file.bytes);
  if (failure) *failure = std::move(file);
  return std::nullopt;
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());

  Section* current = nullptr;  // null before the first header and inside a repeated section
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // When no newline is left, the rest of the text is the last line and the loop ends after it.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    const std::string_view line = Trim(raw);
    if (line.empty() || IsComment(line)) continue;

    if (line.front() == '[') {
      const size_t close = line.find(']');
      // Reset before the checks, so a broken or repeated header still ends the previous section,
      // and the lines below it are not added there.
      current = nullptr;
      if (close == std::string_view::npos) continue;  // broken header: its lines are ignored
      const std::string_view name = Trim(line.substr(1, close - 1));
      if (ini.FindSection(name) != nullptr) continue;  // the first section of a name wins
      ini.sections_.push_back(Section{std::string(name), {}});
      // The pointer is taken after push_back. A later push_back can move sections_, but that only
      // happens at a new header, which takes a fresh pointer.
      current = &ini.sections_.back();
      continue;
    }
    if (current == nullptr) continue;

    Entry entry;
    entry.line = std::string(line);
    const size_t eq = line.find('=');
    entry.hasValue = eq != std::string_view::npos;
    // With no '=', substr(0, npos) is the whole line: "flag" becomes key flag with hasValue false,
    // kept for SectionLines but never returned by ReadString.
    entry.key = std::string(Trim(line.substr(0, eq)));
    if (entry.hasValue) entry.value = std::string(Trim(line.substr(eq + 1)));
    current->entries.push_back(std::move(entry));
  }
  return ini;
}

// A linear, case-insensitive search; Parse never stores a second section of one name, so the first
// match is the only one.
const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  for (const Section& s : sections_)
    if (EqualsIgnoringCase(s.name, name)) return &s;
  return nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  if (const Section* s = FindSection(section)) {
    for (const Entry& e : s->entries)
      if (e.hasValue && EqualsIgnoringCase(e.key, key)) return e.value;
  }
  return std::string(defaultValue);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key,
                         int defaultValue) const {
  // A missing key, or one written without '=', gives "", which fails the checks below and yields
  // the default.
  const std::string text = ReadString(section, key, "");
  std::string_view digits = text;
  // from_chars takes no '+'; a '+' may only stand before a digit.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  int value = 0;
  // For example, "+7" becomes "7" and reads 7. "+-7" keeps its '+', so from_chars fails at once
  // and the default is returned; stripping it would have accepted -7. "+" on its own is also kept
  // and fails.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number that does not fit in int sets result_out_of_range, so "99999999999" yields the
  // default, not a clamped value.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    return defaultValue;
  return value;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  // The default goes in as 1 or 0, so a missing or non-numeric value returns it unchanged; "2" or
  // "-1" read as true.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> IniFile::SectionLines(std::string_view section) const {
  std::vector<std::string> lines;
  if (const Section* s = FindSection(section)) {
    lines.reserve(s->entries.size());
    for (const Entry& e : s->entries) lines.push_back(e.line);
  }
  return lines;
}

}  // namespace vfd
