// SPDX-License-Identifier: GPL-3.0-or-later
// Font.tmp: the table being edited, saved after every pixel toggle so that unsaved edits
// survive a crash or an exit. It lives in the user's work folder, never in a shared /tmp.
#pragma once

#include <optional>
#include <string>

#include "device/result_code.h"
#include "font/font_table.h"

namespace vfd {

inline constexpr char kFontWorkingCopyName[] = "Font.tmp";

// The path, or nullopt (with *why) when the user's work folder cannot be used.
std::optional<std::string> FontWorkingCopyPath(std::string* why = nullptr);

// Writes the whole table atomically: SUCCESS or FILE_WRITE_ERROR; a failure goes to the
// trace with its reason, and an older working copy is then kept as it was.
ResultCode SaveFontWorkingCopy(const FontTable& table);

bool FontWorkingCopyExists();

// As LoadFontFile: the table changes only on SUCCESS.
ResultCode LoadFontWorkingCopy(FontTable& table);

// After the table reached the display or a file: the working copy is no longer needed.
void RemoveFontWorkingCopy();

}  // namespace vfd
