// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/program_texts.h"

namespace vfd {

// Without Config.ini the catalogue keeps its built-in texts; Setup.ini is read either way.
ProgramTexts ReadProgramTexts(const std::string& resDir) {
  ProgramTexts texts;
  texts.init = GetInitLists(resDir);
  if (texts.init) texts.catalogue.Apply(*texts.init);
  GetInitConfig(resDir, texts.lists);
  return texts;
}

}  // namespace vfd
