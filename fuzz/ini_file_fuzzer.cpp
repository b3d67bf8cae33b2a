// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an initialisation file: parsing and every kind of look-up never crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ini_file.h"
#include "control/choice_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vfd::IniFile ini = vfd::IniFile::Parse(text);
  for (const std::string& section : ini.SectionNames()) {
    for (const std::string& line : ini.SectionLines(section)) {
      const std::string key = vfd::FieldOfText(line, "=", 1);
      ini.ReadString(section, key, "d");
      ini.ReadBool(section, key, true);
      vfd::ItemNumber(line);
      vfd::FieldOfText(line, "=", 2);
    }
  }
  ini.ReadInteger("ERR_MSG", "SUCCESS", 0);
  return 0;
}
