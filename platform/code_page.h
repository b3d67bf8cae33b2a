// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between UTF-8 text and the bytes of a numbered code page, through iconv.
//
// Code page N converts with the charset "CP<N>"; where the C library names it differently
// (BIG5 for 950, GBK for 936, ISO-8859-x for 28591..28605, ...) that name is tried next.
// 0 means the default code page, CP1252: the display's messages are single bytes, so the
// locale's charset (UTF-8 on most machines) would never be right. A code page that iconv
// does not know converts as the default, with a trace line.
// Characters the code page cannot represent, and invalid UTF-8, become '?'. A byte that the
// code page does not map (0x81 of CP1252, a lead byte without its trail byte) decodes to the
// private-use character U+F700 + byte, which encodes back to that byte: a message read from
// the display and written back unchanged keeps every byte, in every code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vfd {

inline constexpr int kDefaultCodePage = 1252;

// The iconv charset used for codePage (after the fall-backs above), e.g. "CP950".
std::string CodePageCharset(int codePage);

// The private-use characters that stand for bytes a code page does not map.
inline constexpr char32_t kKeptByteFirst = 0xF700;
inline constexpr char32_t kKeptByteLast = 0xF7FF;

// Bytes in codePage -> UTF-8; EncodeToCodePage of the result gives the bytes back.
std::string DecodeFromCodePage(int codePage, std::string_view bytes);

// UTF-8 -> bytes in codePage, at most maxBytes of them: the result ends at a character
// boundary, so a multi-byte character that does not fit whole is left out with everything
// after it.
std::string EncodeToCodePage(int codePage, std::string_view utf8,
                             size_t maxBytes = std::numeric_limits<size_t>::max());

// UTF-8 -> bytes in codePage, exactly: bytes holds the text (at most maxBytes, ending at a
// character boundary as above) unless a character is not in the code page; lacking is then
// the first such character, and bytes is empty.
struct ExactEncoding {
  std::string bytes;
  std::optional<char32_t> lacking;
};
ExactEncoding EncodeExactly(int codePage, std::string_view utf8,
                            size_t maxBytes = std::numeric_limits<size_t>::max());

// A character as a person reads it in a message: "\"€\" (U+20AC)".
std::string CharacterName(char32_t c);

// The code page's number as a person knows it: 0 stands for the default code page.
int CodePageNumber(int codePage);

// True when text is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The longest prefix of utf8 of at most maxBytes bytes that does not split a UTF-8
// sequence (used to keep stored texts within their width).
std::string_view CutUtf8(std::string_view utf8, size_t maxBytes);

}  // namespace vfd
