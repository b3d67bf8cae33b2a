// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/settings_file.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "device/settings_text.h"
#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/debug_trace.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"

namespace vfd {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kMessageKey[] = "msg";
constexpr char kDl1Key[] = "DL1";
constexpr char kDl2Key[] = "DL2";

// The number line: nine two-digit values, "%02d" each, no separators.
constexpr int kNumberCount = 9;
constexpr size_t kNumberWidth = 2;
constexpr size_t kNumberLineChars = kNumberCount * kNumberWidth;  // 18
constexpr int kFirstValue = 1;   // value 0: always 1, never read back
constexpr int kSpareValue = 0;   // value 7: always 0, never read back
enum NumberIndex : int {
  kIndexFirst = 0,
  kIndexDisInfo = 1,
  kIndexBaud = 2,      // baudCode as its character code
  kIndexParity = 3,    // parityCode as its character code
  kIndexCharSet = 4,
  kIndexCodePage = 5,
  kIndexCommandType = 6,  // commandType - '0'
  kIndexSpare = 7,
  kIndexDataBits = 8,  // dataBitsCode as its character code
};
constexpr int kMaxTwoDigitValue = 99;
// What each value holds, for a person.
constexpr std::array<const char*, kNumberCount> kNumberNames = {
    "first", "display information", "baud rate", "parity",    "character set",
    "code page", "command type",     "spare",     "data bits"};

// A file shorter than this holds no settings.
constexpr size_t kMinFileChars = 10;
// A settings file is about sixty bytes; anything this large is not one.
constexpr size_t kMaxFileBytes = 64 * 1024;

std::array<int, kNumberCount> NumberValues(const DeviceConfig& c) {
  std::array<int, kNumberCount> v{};
  v[kIndexFirst] = kFirstValue;
  v[kIndexDisInfo] = c._DisInfo;
  v[kIndexBaud] = static_cast<unsigned char>(c.baudCode);
  v[kIndexParity] = static_cast<unsigned char>(c.parityCode);
  v[kIndexCharSet] = c.charSet;
  v[kIndexCodePage] = c.codePage;
  v[kIndexCommandType] = c.commandType - '0';
  v[kIndexSpare] = kSpareValue;
  v[kIndexDataBits] = static_cast<unsigned char>(c.dataBitsCode);
  return v;
}

// The message as "%s" shows the 24-byte field: up to its first zero byte.
std::string_view MessageBytes(const DeviceConfig& c) {
  const auto* bytes = reinterpret_cast<const char*>(c.message);
  const void* zero = std::memchr(bytes, 0, sizeof c.message);
  const size_t length =
      zero ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : sizeof c.message;
  return {bytes, length};
}

struct KeyedValue {
  size_t lineNumber;  // from 1
  std::string_view value;
};

// The first line whose text before its first '=' is key (any letter case); its value is
// everything after that '=', trailing blanks included.
std::optional<KeyedValue> FindValue(const std::vector<std::string_view>& lines,
                                    std::string_view key) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t eq = lines[i].find('=');
    if (eq != std::string_view::npos && EqualsIgnoringCase(lines[i].substr(0, eq), key))
      return KeyedValue{i + 1, lines[i].substr(eq + 1)};
  }
  return std::nullopt;
}

// Decimal digits only, at most maxValue.
std::optional<int> DecimalValue(std::string_view text, int maxValue) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
    if (value > maxValue) return std::nullopt;
  }
  return value;
}

// Appended piece by piece: g++ 12 at -O3 takes `"\"" + std::string(text)` for an overlapping
// copy and warns (-Wrestrict).
std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

class Importer {
 public:
  Importer(const std::string& fileName, DeviceConfig& copy, CodePageNumbers codePages)
      : file_(fileName), c_(copy), codePages_(codePages) {}

  // False, with why_ set, at the first thing that is wrong.
  bool Apply(const std::vector<std::string_view>& lines) {
    if (!ApplyDl(lines, kDl1Key, c_.DL1) || !ApplyDl(lines, kDl2Key, c_.DL2)) return false;
    if (!ApplyNumberLine(lines.empty() ? std::string_view() : lines.front())) return false;
    return ApplyMessage(lines);  // in the code page the number line names
  }

  const std::string& why() const { return why_; }

 private:
  // The message as the file holds it: in the code page's own bytes (what the export writes,
  // and any file that is not well-formed UTF-8), or typed in UTF-8 by an editor, then
  // converted to the code page. A shorter message is padded with spaces, as the export writes
  // the field: none of the old message may show through behind it.
  bool ApplyMessage(const std::vector<std::string_view>& lines) {
    const std::optional<KeyedValue> msg = FindValue(lines, kMessageKey);
    if (!msg || msg->value.empty()) return true;
    std::string_view bytes = msg->value.substr(0, std::min(msg->value.size(), sizeof c_.message));
    ExactEncoding converted;
    if (IsUtf8BeyondAscii(msg->value)) {
      const int codePage = c_.codePage < codePages_.size() ? codePages_[c_.codePage] : 0;
      converted = EncodeExactly(codePage, msg->value, sizeof c_.message);
      if (converted.lacking)
        return Refuse(msg->lineNumber, "the power-up message holds " +
                                           CharacterName(*converted.lacking) +
                                           ", which code page " +
                                           std::to_string(CodePageNumber(codePage)) +
                                           " does not have",
                      "write the message with characters of that code page, or choose a code "
                      "page that has them");
      bytes = converted.bytes;
    }
    std::memset(c_.message, ' ', sizeof c_.message);
    std::memcpy(c_.message, bytes.data(), bytes.size());
    return true;
  }

  static bool IsUtf8BeyondAscii(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; }) &&
           IsValidUtf8(text);
  }

  bool ApplyDl(const std::vector<std::string_view>& lines, const char* key, uint8_t& field) {
    const std::optional<KeyedValue> dl = FindValue(lines, key);
    if (!dl || dl->value.empty()) return true;
    const std::optional<int> value = DecimalValue(dl->value, UINT8_MAX);
    if (!value)
      return Fail(dl->lineNumber, std::string(key) + " value " + Quoted(dl->value) +
                                      " is not a decimal number from 0 to 255");
    field = static_cast<uint8_t>(*value);
    return true;
  }

  bool ApplyNumberLine(std::string_view line) {
    if (line.size() < kNumberLineChars)
      return Fail(1, "the number line " + Quoted(line) + " has " + std::to_string(line.size()) +
                         " characters, it needs " + std::to_string(kNumberLineChars));
    std::array<int, kNumberCount> v{};
    for (int i = 0; i < kNumberCount; ++i) {
      if (i == kIndexFirst || i == kIndexSpare) continue;  // written, never read
      const std::string_view piece = line.substr(i * kNumberWidth, kNumberWidth);
      const std::optional<int> value = DecimalValue(piece, kMaxTwoDigitValue);
      if (!value)
        return Fail(1, "characters " + std::to_string(i * kNumberWidth + 1) + "-" +
                           std::to_string(i * kNumberWidth + kNumberWidth) + " " +
                           Quoted(piece) + " are not a decimal number");
      v[i] = *value;
    }
    c_._DisInfo = static_cast<uint8_t>(v[kIndexDisInfo]);
    c_.baudCode = static_cast<char>(v[kIndexBaud]);
    c_.parityCode = static_cast<char>(v[kIndexParity]);
    c_.charSet = static_cast<uint8_t>(v[kIndexCharSet]);
    c_.codePage = static_cast<uint8_t>(v[kIndexCodePage]);
    c_.commandType = static_cast<char>(v[kIndexCommandType] + '0');
    c_.dataBitsCode = static_cast<char>(v[kIndexDataBits]);
    // The display refuses a line frame outside its settings and drops the link: such a file
    // is refused whole, before anything of it reaches the display.
    if (const std::string outside =
            LineCodeOutsideSettings(c_.baudCode, c_.parityCode, c_.dataBitsCode);
        !outside.empty())
      return Fail(1, outside);
    return true;
  }

  bool Fail(size_t lineNumber, const std::string& what) {
    return Refuse(lineNumber, what, "export the settings again to get a valid file");
  }

  bool Refuse(size_t lineNumber, const std::string& what, const std::string& remedy) {
    why_ = file_ + " line " + std::to_string(lineNumber) + ": " + what +
           "; the settings were not changed. " + static_cast<char>(std::toupper(remedy[0])) +
           remedy.substr(1) + ".";
    return false;
  }

  const std::string& file_;
  DeviceConfig& c_;
  CodePageNumbers codePages_;
  std::string why_;
};

}  // namespace

Outcome ExportSettings(const std::string& fileName, const DeviceConfig& config) {
  const std::array<int, kNumberCount> values = NumberValues(config);
  std::string numberLine;
  for (int i = 0; i < kNumberCount; ++i) {
    DebugTrace("mTmp[%d]=%02d", i, values[i]);
    // A value outside 0..99 would be written with other than two characters and shift
    // every value after it: such a file would import as different settings.
    if (values[i] < 0 || values[i] > kMaxTwoDigitValue) {
      DebugTrace("Cannot export to %s: value %d (%d) does not fit two digits", fileName.c_str(),
                 i, values[i]);
      return Outcome(FILE_WRITE_ERROR, "the " + std::string(kNumberNames[i]) + " value " +
                                           std::to_string(values[i]) +
                                           " does not fit the file's two digits (0 to 99); " +
                                           fileName + " was not written");
    }
    char piece[8];
    std::snprintf(piece, sizeof piece, "%02d", values[i]);
    numberLine += piece;
  }
  std::string text = numberLine + kLineEnd;
  text += std::string(kMessageKey) + "=" + std::string(MessageBytes(config)) + kLineEnd;
  text += std::string(kDl1Key) + "=" + std::to_string(config.DL1) + kLineEnd;
  text += std::string(kDl2Key) + "=" + std::to_string(config.DL2) + kLineEnd;

  std::string failure;
  if (!WriteFileAtomically(fileName, text, &failure)) {
    DebugTrace("Cannot export the settings: %s", failure.c_str());
    return Outcome(FILE_WRITE_ERROR, failure);
  }
  return SUCCESS;
}

Outcome ParseSettings(std::string_view text, const std::string& fileName, DeviceConfig& config,
                      CodePageNumbers codePages) {
  if (text.size() > kMaxFileBytes) {
    return Outcome(FILE_READ_ERROR, fileName + " is larger than " +
                                        std::to_string(kMaxFileBytes) +
                                        " bytes; it is not a settings file");
  }
  if (TextModeChars(text) < kMinFileChars) {
    return Outcome(FILE_EMPTY,
                   fileName + " has fewer than " + std::to_string(kMinFileChars) + " characters");
  }

  DeviceConfig copy = config;  // committed only when the whole file is good
  Importer importer(fileName, copy, codePages);
  if (!importer.Apply(SplitLines(text))) {
    DebugTrace("%s", importer.why().c_str());
    return Outcome(FILE_READ_ERROR, importer.why());
  }
  config = copy;
  return SUCCESS;
}

Outcome ImportSettings(const std::string& fileName, DeviceConfig& config,
                       CodePageNumbers codePages) {
  const WholeFile file = ReadWholeFile(fileName, kMaxFileBytes);
  switch (file.error) {
    case WholeFileError::kNone:
      return ParseSettings(file.bytes, fileName, config, codePages);
    case WholeFileError::kMissing:
      return Outcome(FILE_NOT_EXIST, file.why);
    case WholeFileError::kFolder:
      return Outcome(FILE_READ_ERROR, file.why + "; choose a .cfg file in it");
    case WholeFileError::kNotRegular:
      return Outcome(FILE_READ_ERROR, file.why + "; choose a .cfg file");
    case WholeFileError::kTooLarge:
      return Outcome(FILE_READ_ERROR, file.why + "; it is not a settings file");
    case WholeFileError::kUnreadable:
      return Outcome(FILE_READ_ERROR, file.why);
  }
  return FILE_READ_ERROR;
}

}  // namespace vfd
