// SPDX-License-Identifier: GPL-3.0-or-later
// Reader for the program's initialisation files (res/Config.ini, res/Setup.ini).
//
// Semantics the window relies on:
//  - section and key names match without regard to ASCII letter case;
//  - the first match wins: a later section of the same name, and a later key of the same
//    name within a section, are not seen by look-ups;
//  - a missing section or key yields the caller's default;
//  - integers are decimal, optionally signed, the whole value; anything else (empty,
//    "12abc", out of range) yields the caller's default.
// Lines end in LF or CR LF; a UTF-8 byte-order mark at the start is skipped. Leading and
// trailing blanks of a line, a key and a value are dropped; a line whose first non-blank
// character is ';' or '#' is a comment. Inline ';' stays part of the value (texts contain
// it). Lines before the first "[section]" header and a header without its ']' are ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/whole_file.h"

namespace vfd {

class IniFile {
 public:
  // Files above this size are refused: an initialisation file is a few kilobytes.
  static constexpr size_t kMaxFileBytes = 1024 * 1024;

  // Reads a regular file of at most kMaxFileBytes (ReadWholeFile). nullopt when it is
  // missing, not a regular file, unreadable or too large; *failure then says which.
  static std::optional<IniFile> Load(const std::string& path, WholeFile* failure = nullptr);
  // Parses text held in memory (any bytes; never fails).
  static IniFile Parse(std::string_view text);

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  // An integer-coded boolean: 0 is false, any other number true; non-numeric -> default.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // Section names in file order, each once (the spelling of its first header).
  std::vector<std::string> SectionNames() const;
  // The non-blank, non-comment lines of the first section of that name, in file order,
  // each as written between its leading and trailing blanks ("0 = USA" stays "0 = USA").
  // Empty when there is no such section.
  std::vector<std::string> SectionLines(std::string_view section) const;

 private:
  struct Entry {
    std::string line;   // trimmed line as written
    std::string key;    // trimmed text before the first '=' (the whole line without '=')
    std::string value;  // trimmed text after the first '='
    bool hasValue = false;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  const Section* FindSection(std::string_view name) const;

  std::vector<Section> sections_;
};

}  // namespace vfd
