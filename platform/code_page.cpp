// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/debug_trace.h"

namespace vfd {
namespace {

constexpr char kUtf8[] = "UTF-8";
constexpr char kReplacement = '?';
// Longest byte run decoded at once: a double-byte character, or a Vietnamese letter and its
// tone mark (CP1258 composes them), fit with room to spare.
constexpr size_t kUnitBytes = 4;

// Where the C library knows a Windows code page by another name.
struct CharsetAlias {
  int codePage;
  const char* charset;
};
constexpr std::array<CharsetAlias, 9> kAliases = {{
    {932, "SHIFT_JIS"},
    {936, "GBK"},
    {949, "UHC"},
    {950, "BIG5"},
    {874, "TIS-620"},
    {1258, "WINDOWS-1258"},
    {20866, "KOI8-R"},
    {21866, "KOI8-U"},
    {20127, "ASCII"},
}};
// 28591..28605: ISO-8859-1..15.
constexpr int kIsoCodePageBase = 28590;
constexpr int kIsoPartCount = 15;

// One iconv descriptor, closed when it goes.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts in as far as it can: appends to out, returns the input bytes consumed and
  // whether it stopped at a sequence it cannot convert (or a cut one at the end).
  struct Step {
    size_t consumed;
    bool failed;
  };
  Step Convert(std::string_view in, std::string& out) {
    char* inPtr = const_cast<char*>(in.data());  // iconv does not write through it
    size_t inLeft = in.size();
    for (;;) {
      char buffer[256];
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      const size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, sizeof buffer - outLeft);
      if (r != static_cast<size_t>(-1)) return {in.size() - inLeft, false};
      if (errno != E2BIG) return {in.size() - inLeft, true};
    }
  }

  // Emits what a stateful conversion still holds (CP1258 keeps a base letter back while it
  // waits for a combining tone mark) and returns to the initial state.
  void Flush(std::string& out) {
    char buffer[64];
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
  }

 private:
  iconv_t cd_;
};

bool CharsetKnown(const std::string& charset) {
  return Converter(charset.c_str(), kUtf8).ok() && Converter(kUtf8, charset.c_str()).ok();
}

std::optional<std::string> FindCharset(int codePage) {
  if (codePage == 0) codePage = kDefaultCodePage;
  std::vector<std::string> candidates{"CP" + std::to_string(codePage)};
  for (const CharsetAlias& alias : kAliases)
    if (alias.codePage == codePage) candidates.emplace_back(alias.charset);
  if (codePage > kIsoCodePageBase && codePage <= kIsoCodePageBase + kIsoPartCount)
    candidates.push_back("ISO-8859-" + std::to_string(codePage - kIsoCodePageBase));
  for (const std::string& c : candidates)
    if (CharsetKnown(c)) return c;
  return std::nullopt;
}

// Length of the UTF-8 sequence at the front of text; 1 for a byte that cannot start one or
// a sequence that is cut short (iconv then rejects that one byte alone).
size_t SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length > text.size()) return 1;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  return length;
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// UTF-8 of U+F700 + byte: EF 9C 80 .. EF 9F BF.
void AppendKeptByte(uint8_t byte, std::string& out) { AppendUtf8(kKeptByteFirst + byte, out); }

// The byte that a UTF-8 sequence of a kept byte stands for.
std::optional<uint8_t> KeptByte(std::string_view sequence) {
  if (sequence.size() != 3) return std::nullopt;
  const auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(sequence[i])); };
  const char32_t c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  if (c < kKeptByteFirst || c > kKeptByteLast) return std::nullopt;
  return static_cast<uint8_t>(c - kKeptByteFirst);
}

// The code point of a well-formed UTF-8 sequence.
char32_t CodePoint(std::string_view sequence) {
  const auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(sequence[i])); };
  switch (sequence.size()) {
    case 1: return b(0);
    case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
  }
}

// Encodes character by character into the empty out, so that the result can end at the
// last whole character of at most maxBytes. A character that cannot be encoded becomes '?';
// the first of them is returned (nullopt when the text was encoded exactly).
std::optional<char32_t> EncodeCharacters(Converter& encoder, std::string_view utf8,
                                         size_t maxBytes, std::string& out) {
  std::optional<char32_t> firstFailure;
  while (!utf8.empty()) {
    const size_t length = SequenceLength(utf8);
    std::string piece;
    if (const std::optional<uint8_t> kept = KeptByte(utf8.substr(0, length))) {
      piece.assign(1, static_cast<char>(*kept));
    } else {
      bool failed = !encoder.ok();
      if (!failed) {
        failed = encoder.Convert(utf8.substr(0, length), piece).failed;
        encoder.Flush(piece);
      }
      if (failed) {
        piece.assign(1, kReplacement);
        if (!firstFailure) firstFailure = CodePoint(utf8.substr(0, length));
      }
    }
    if (piece.size() > maxBytes - out.size()) break;
    out += piece;
    utf8.remove_prefix(length);
  }
  return firstFailure;
}

// Decodes the longest run of at most kUnitBytes at the front of bytes that converts whole
// and encodes back to exactly those bytes; appends its text to out and returns its length,
// or 0 when not even the first byte does.
size_t DecodeUnit(Converter& decoder, Converter& encoder, std::string_view bytes,
                  std::string& out) {
  if (!decoder.ok()) return 0;
  for (size_t length = std::min(bytes.size(), kUnitBytes); length > 0; --length) {
    const std::string_view unit = bytes.substr(0, length);
    std::string text;
    const bool failed = decoder.Convert(unit, text).failed;
    decoder.Flush(text);
    if (failed) continue;
    std::string back;
    if (!EncodeCharacters(encoder, text, std::numeric_limits<size_t>::max(), back) &&
        back == unit) {
      out += text;
      return length;
    }
  }
  return 0;
}

}  // namespace

std::string CodePageCharset(int codePage) {
  if (std::optional<std::string> charset = FindCharset(codePage)) return *charset;
  DebugTrace("Code page %d unknown to iconv, converting with CP%d", codePage, kDefaultCodePage);
  return "CP" + std::to_string(kDefaultCodePage);
}

std::string DecodeFromCodePage(int codePage, std::string_view bytes) {
  const std::string charset = CodePageCharset(codePage);
  Converter decoder(kUtf8, charset.c_str());
  Converter encoder(charset.c_str(), kUtf8);
  std::string out;
  while (!bytes.empty()) {
    const size_t length = DecodeUnit(decoder, encoder, bytes, out);
    if (length == 0) AppendKeptByte(static_cast<uint8_t>(bytes.front()), out);
    bytes.remove_prefix(std::max<size_t>(length, 1));
  }
  return out;
}

std::string EncodeToCodePage(int codePage, std::string_view utf8, size_t maxBytes) {
  const std::string charset = CodePageCharset(codePage);
  Converter encoder(charset.c_str(), kUtf8);
  std::string out;
  EncodeCharacters(encoder, utf8, maxBytes, out);
  return out;
}

ExactEncoding EncodeExactly(int codePage, std::string_view utf8, size_t maxBytes) {
  const std::string charset = CodePageCharset(codePage);
  Converter encoder(charset.c_str(), kUtf8);
  ExactEncoding result;
  result.lacking = EncodeCharacters(encoder, utf8, maxBytes, result.bytes);
  if (result.lacking) result.bytes.clear();
  return result;
}

std::string CharacterName(char32_t c) {
  std::string name = "\"";
  AppendUtf8(c, name);
  char code[16];
  std::snprintf(code, sizeof code, "\" (U+%04X)", static_cast<unsigned>(c));
  return name + code;
}

int CodePageNumber(int codePage) { return codePage == 0 ? kDefaultCodePage : codePage; }

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const auto lead = static_cast<uint8_t>(text[0]);
    size_t length = 1;
    char32_t least = 0;
    if (lead >= 0x80) {
      if (lead >= 0xC2 && lead <= 0xDF) length = 2, least = 0x80;
      else if (lead >= 0xE0 && lead <= 0xEF) length = 3, least = 0x800;
      else if (lead >= 0xF0 && lead <= 0xF4) length = 4, least = 0x10000;
      else return false;
      if (text.size() < length) return false;
      for (size_t i = 1; i < length; ++i)
        if ((static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) return false;
      const char32_t c = CodePoint(text.substr(0, length));
      if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    }
    text.remove_prefix(length);
  }
  return true;
}

std::string_view CutUtf8(std::string_view utf8, size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8;
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  return utf8.substr(0, cut);
}

}  // namespace vfd
