// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a .luf file: parsing never crashes, a refused file leaves the table exactly as
// it was, and what was accepted formats and parses back to the same table.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "font/font_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vfd::FontTable table;
  for (vfd::FontCell& cell : table.cells) {
    cell.glyph.fill(0x5A);
    cell.spare = 0xA5;
    cell.disabled = 2;
  }
  const vfd::FontTable before = table;
  const vfd::Outcome r = vfd::ParseFontFile(bytes, table);
  if (!r.Ok()) {
    if (!(table == before) || r.detail.empty()) std::abort();
    return 0;
  }
  vfd::FontTable again;
  if (vfd::ParseFontFile(vfd::FormatFontFile(table), again) != vfd::SUCCESS) std::abort();
  for (size_t i = 0; i < table.cells.size(); ++i) {
    if (again.cells[i].glyph != table.cells[i].glyph ||
        again.cells[i].disabled != table.cells[i].disabled || table.cells[i].spare != 0xA5)
      std::abort();
  }
  return 0;
}
