// SPDX-License-Identifier: GPL-3.0-or-later
// The user-defined characters in the display's state file:
//   "font": {"glyphs": ["8000000020", ... 224 texts of 10 hex digits, code 0x20 first],
//            "userGlyph": "0110..." (224 characters, 1 = the code shows its user glyph)}
#pragma once

#include <nlohmann/json.hpp>

#include "sim/font_memory.h"

namespace vfd::sim {

nlohmann::json FontToJson(const FontMemory& font);

// Reads over font; throws std::runtime_error naming what is wrong (font is then partly
// changed: the caller reads into a copy).
void FontFromJson(const nlohmann::json& j, FontMemory& font);

}  // namespace vfd::sim
