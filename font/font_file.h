// SPDX-License-Identifier: GPL-3.0-or-later
// Font files (.luf) and the working copy Font.tmp: 224 text lines in code order, one a cell,
//   0x41,0x80,0x00,0x00,0x00,0x01<CR><LF>
// the code (for the reader; loading ignores it and places lines by position), then the five
// glyph bytes. Bit 0 of the fifth field, which belongs to no pixel, carries the cell's
// disabled flag. A complete file is 6944 bytes, 6720 characters when CR LF counts as one.
#pragma once

#include <string>
#include <string_view>

#include "device/outcome.h"
#include "font/font_table.h"

namespace vfd {

inline constexpr size_t kFontFileMinChars = 6720;

// The whole file for table; the table's own fifth bytes are not changed.
std::string FormatFontFile(const FontTable& table);

// Reads a file's bytes into table. SUCCESS; FILE_EMPTY when the text is shorter than a
// complete file; FILE_READ_ERROR when a line is malformed (a field that is not a number, too
// few fields) or lines are missing. On any failure table is exactly as it was, and the reason
// names the line and what was wrong. Lines beyond the 224th are ignored; the spare byte of
// each cell is kept.
Outcome ParseFontFile(std::string_view bytes, FontTable& table);

// SUCCESS, FILE_NAME_EMPTY for an empty path, FILE_WRITE_ERROR when the file cannot be
// written (an existing file of that name is then kept as it was), with the reason.
Outcome SaveFontFile(const std::string& path, const FontTable& table);

// SUCCESS, FILE_NOT_EXIST when the file is missing or cannot be opened, FILE_READ_ERROR for
// a file that is not a font file (not a regular file, far too large, malformed), FILE_EMPTY
// when it is too short, each with the reason naming the file; table is changed only on
// SUCCESS.
Outcome LoadFontFile(const std::string& path, FontTable& table);

}  // namespace vfd
