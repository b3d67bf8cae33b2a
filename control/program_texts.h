// SPDX-License-Identifier: GPL-3.0-or-later
// The texts and lists the program reads from its res/ folder at start-up: the catalogue of
// boxes and the window's captions (Config.ini), the choice lists (Setup.ini). Read once, by
// main, for the dispatcher and, when there is one, the window.
#pragma once

#include <optional>
#include <string>

#include "control/choice_lists.h"
#include "control/init_lists.h"
#include "control/message_catalogue.h"

namespace vfd {

struct ProgramTexts {
  MessageCatalogue catalogue;     // built in, with Config.ini's texts applied
  ChoiceLists lists;              // built in, with Setup.ini's entries applied
  std::optional<InitLists> init;  // Config.ini as read; none: the built-in texts stand
};

ProgramTexts ReadProgramTexts(const std::string& resDir);

}  // namespace vfd
