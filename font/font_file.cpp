// SPDX-License-Identifier: GPL-3.0-or-later
#include "font/font_file.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/debug_trace.h"
#include "platform/hex_digit.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"

namespace vfd {
namespace {

constexpr char kLineEnd[] = "\r\n";
// Field 0 is the code, fields 1..5 the glyph bytes.
constexpr size_t kFirstGlyphField = 1;
constexpr size_t kFieldsPerLine = kFirstGlyphField + kGlyphBytes;
constexpr size_t kLastGlyphByte = kGlyphBytes - 1;
// A complete file is 6944 bytes; one this large is no font file and is not read into memory.
constexpr size_t kMaxFontFileBytes = 1024 * 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The fields of a line: a comma or a run of blanks separates two fields, and blanks around a
// comma belong to it ("0x41 0x80, 0x00" is three fields); two commas enclose an empty field.
std::vector<std::string_view> LineFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  while (i < line.size()) {
    const size_t start = i;
    while (i < line.size() && line[i] != ',' && !IsBlank(line[i])) ++i;
    fields.push_back(line.substr(start, i - start));
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i < line.size() && line[i] == ',') {
      ++i;
      while (i < line.size() && IsBlank(line[i])) ++i;
      if (i == line.size()) fields.emplace_back();  // a trailing comma ends an empty field
    }
  }
  return fields;
}

// An integer: an optional sign, then decimal digits, or hexadecimal digits after 0x, 0X, x,
// X or $. Values beyond 32 bits are refused rather than wrapped.
std::optional<long long> FieldValue(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.starts_with("x") || text.starts_with("X") || text.starts_with("$")) {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (const char c : text) {
    const int digit = HexDigitValue(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * base + digit;
    if (value > 0xFFFFFFFFLL) return std::nullopt;
  }
  return negative ? -value : value;
}

std::string LineError(size_t lineIndex, const std::string& what) {
  return "line " + std::to_string(lineIndex + 1) + ": " + what;
}

// One line into cell; false with why set when the line is malformed.
bool ParseLine(std::string_view line, size_t lineIndex, FontCell& cell, std::string& why) {
  const std::vector<std::string_view> fields = LineFields(line);
  if (fields.size() < kFieldsPerLine) {
    why = LineError(lineIndex, "has " + std::to_string(fields.size()) + " fields, a cell needs " +
                                   std::to_string(kFieldsPerLine));
    return false;
  }
  std::array<uint8_t, kGlyphBytes> glyph{};
  for (size_t b = 0; b < kGlyphBytes; ++b) {
    const std::string_view field = fields[kFirstGlyphField + b];
    const std::optional<long long> value = FieldValue(field);
    if (!value) {
      why = LineError(lineIndex, "field " + std::to_string(kFirstGlyphField + b + 1) + " \"" +
                                     std::string(field) + "\" is not a number");
      return false;
    }
    glyph[b] = static_cast<uint8_t>(*value & 0xFF);
  }
  cell.disabled = (glyph[kLastGlyphByte] & kGlyphSpareBit) ? 1 : 0;
  glyph[kLastGlyphByte] &= static_cast<uint8_t>(~kGlyphSpareBit);
  cell.glyph = glyph;
  return true;
}

}  // namespace

std::string FormatFontFile(const FontTable& table) {
  std::string text;
  text.reserve(static_cast<size_t>(kFontCells) * 31);
  for (int row = 0; row < kFontRows; ++row) {
    for (int column = 0; column < kFontColumns; ++column) {
      const FontCell& cell = table.At(row, column);
      const uint8_t fifth = static_cast<uint8_t>(cell.glyph[kLastGlyphByte] |
                                                 (cell.disabled ? kGlyphSpareBit : 0));
      char line[40];
      std::snprintf(line, sizeof line, "0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x",
                    FontCode(row, column), cell.glyph[0], cell.glyph[1], cell.glyph[2],
                    cell.glyph[3], fifth);
      text += line;
      text += kLineEnd;
    }
  }
  return text;
}

Outcome ParseFontFile(std::string_view bytes, FontTable& table) {
  if (TextModeChars(bytes) < kFontFileMinChars) {
    return Outcome(FILE_EMPTY, "it has " + std::to_string(TextModeChars(bytes)) +
                    " characters, a font file has at least " + std::to_string(kFontFileMinChars));
  }
  const std::vector<std::string_view> lines = SplitLines(bytes);
  if (lines.size() < static_cast<size_t>(kFontCells)) {
    return Outcome(FILE_READ_ERROR, "it has " + std::to_string(lines.size()) + " lines, a font file has " +
                    std::to_string(kFontCells));
  }
  FontTable copy = table;  // replaces table only when every line is good
  for (size_t i = 0; i < copy.cells.size(); ++i) {
    std::string problem;
    if (!ParseLine(lines[i], i, copy.cells[i], problem)) {
      return Outcome(FILE_READ_ERROR, problem);
    }
  }
  table = copy;
  return SUCCESS;
}

Outcome SaveFontFile(const std::string& path, const FontTable& table) {
  if (path.empty()) {
    return Outcome(FILE_NAME_EMPTY, "no file name was given");
  }
  std::string problem;
  if (!WriteFileAtomically(path, FormatFontFile(table), &problem)) {
    DebugTrace("Cannot save the font table: %s", problem.c_str());
    return Outcome(FILE_WRITE_ERROR, problem);
  }
  return SUCCESS;
}

Outcome LoadFontFile(const std::string& path, FontTable& table) {
  const WholeFile file = ReadWholeFile(path, kMaxFontFileBytes);
  switch (file.error) {
    case WholeFileError::kNone:
      break;
    case WholeFileError::kMissing:
      return Outcome(FILE_NOT_EXIST, file.why);
    case WholeFileError::kFolder:
    case WholeFileError::kNotRegular:
    case WholeFileError::kTooLarge:
    case WholeFileError::kUnreadable:
      return Outcome(FILE_READ_ERROR, file.why + "; choose a .luf font file");
  }
  const Outcome parsed = ParseFontFile(file.bytes, table);
  if (parsed.Ok()) return parsed;
  const std::string text = path + ": " + parsed.detail + "; the font table was not changed";
  DebugTrace("%s", text.c_str());
  return Outcome(parsed.code, text);
}

}  // namespace vfd
