// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/font_memory_json.h"

#include <stdexcept>
#include <string>

#include "platform/hex_digit.h"

namespace vfd::sim {
namespace {

constexpr char kKeyGlyphs[] = "glyphs";
constexpr char kKeyUserGlyph[] = "userGlyph";
// Writing always uses lower-case digits.
constexpr char kHexDigits[] = "0123456789abcdef";

// Each byte becomes two digits, high nibble first: {0x80, 0, 0, 0, 0x20} gives "8000000020".
std::string GlyphText(const Glyph& glyph) {
  std::string text;
  for (const uint8_t b : glyph) {
    text += kHexDigits[b >> 4];
    text += kHexDigits[b & 0x0F];
  }
  return text;
}

// The inverse of GlyphText; a wrong length or any non-hex digit throws before the glyph is
// returned.
Glyph GlyphFromText(const std::string& text) {
  if (text.size() != 2 * kGlyphBytes)
    throw std::runtime_error("font glyphs must be texts of 10 hex digits");
  Glyph glyph{};
  for (size_t i = 0; i < kGlyphBytes; ++i) {
    const int high = HexDigitValue(text[2 * i]);
    const int low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) throw std::runtime_error("font glyphs must be texts of 10 hex digits");
    glyph[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return glyph;
}

}  // namespace

// The flags go out as one string of 224 characters, index 0 for code 0x20, rather than an array of
// booleans.
nlohmann::json FontToJson(const FontMemory& font) {
  nlohmann::json glyphs = nlohmann::json::array();
  std::string userGlyph;
  for (size_t i = 0; i < kFontCodes; ++i) {
    glyphs.push_back(GlyphText(font.glyphs[i]));
    userGlyph += font.userGlyph[i] ? '1' : '0';
  }
  return {{kKeyGlyphs, glyphs}, {kKeyUserGlyph, userGlyph}};
}

void FontFromJson(const nlohmann::json& j, FontMemory& font) {
  if (!j.is_object()) throw std::runtime_error("font must be an object");
  // An absent key leaves that part of font as it was.
  if (j.contains(kKeyGlyphs)) {
    const nlohmann::json& glyphs = j[kKeyGlyphs];
    if (!glyphs.is_array() || glyphs.size() != kFontCodes)
      throw std::runtime_error("font glyphs must be an array of 224 texts");
    for (size_t i = 0; i < kFontCodes; ++i) {
      if (!glyphs[i].is_string()) throw std::runtime_error("font glyphs must be texts");
      // Glyphs before a bad one are already stored, which is why the caller reads into a copy.
      font.glyphs[i] = GlyphFromText(glyphs[i].get<std::string>());
    }
  }
  if (j.contains(kKeyUserGlyph)) {
    const nlohmann::json& flags = j[kKeyUserGlyph];
    // A non-string is treated as empty, so it fails the length check below with the same message.
    const std::string text = flags.is_string() ? flags.get<std::string>() : std::string();
    if (text.size() != kFontCodes || text.find_first_not_of("01") != std::string::npos)
      throw std::runtime_error("font userGlyph must be 224 characters 0 or 1");
    for (size_t i = 0; i < kFontCodes; ++i) font.userGlyph[i] = text[i] == '1';
  }
}

}  // namespace vfd::sim
