#include "platform/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <optional>
#include <vector>

#include "platform/debug_trace.h"

namespace vfd {
namespace {

constexpr char kUtf8[] = "UTF-8";
constexpr char kReplacement = '?';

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

}  // namespace

std::string CodePageCharset(int codePage) {
  if (std::optional<std::string> charset = FindCharset(codePage)) return *charset;
  DebugTrace("Code page %d unknown to iconv, converting with CP%d", codePage, kDefaultCodePage);
  return "CP" + std::to_string(kDefaultCodePage);
}

std::string DecodeFromCodePage(int codePage, std::string_view bytes) {
  const std::string charset = CodePageCharset(codePage);
  Converter cv(kUtf8, charset.c_str());
  std::string out;
  if (!cv.ok()) return std::string(bytes.size(), kReplacement);
  while (!bytes.empty()) {
    const Converter::Step step = cv.Convert(bytes, out);
    bytes.remove_prefix(step.consumed);
    if (!step.failed) break;
    // An invalid or cut sequence: one '?' for its first byte, then go on after it.
    cv.Flush(out);
    out.push_back(kReplacement);
    bytes.remove_prefix(1);
  }
  cv.Flush(out);
  return out;
}

std::string EncodeToCodePage(int codePage, std::string_view utf8, size_t maxBytes) {
  const std::string charset = CodePageCharset(codePage);
  Converter cv(charset.c_str(), kUtf8);
  std::string out;
  // Character by character, so that the result can end at the last whole character.
  while (!utf8.empty()) {
    const size_t length = SequenceLength(utf8);
    std::string piece;
    bool failed = !cv.ok();
    if (!failed) {
      failed = cv.Convert(utf8.substr(0, length), piece).failed;
      cv.Flush(piece);
    }
    if (failed) piece.assign(1, kReplacement);
    if (piece.size() > maxBytes - out.size()) break;
    out += piece;
    utf8.remove_prefix(length);
  }
  return out;
}

std::string_view CutUtf8(std::string_view utf8, size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8;
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  return utf8.substr(0, cut);
}

}  // namespace vfd
