// What the window keeps between runs for its user (the folders the file dialogs last used,
// the LCM writer's path): an ini file in the user's configuration folder,
// $XDG_CONFIG_HOME/vfdconfig/vfdconfig.ini (else ~/.config/vfdconfig/vfdconfig.ini). The
// toolkit writes it to a temporary name and renames it.
#pragma once

#include <memory>

class QSettings;

namespace vfd {

std::unique_ptr<QSettings> OpenUserSettings();

}  // namespace vfd
