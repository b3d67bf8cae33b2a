// The user's own folder for the program's working files (the font being edited, the plain
// firmware image of an update in progress): $XDG_CACHE_HOME/vfdconfig, else
// ~/.cache/vfdconfig. Never a fixed name in a shared /tmp, where another user could plant a
// link under the name the program is about to write.
#pragma once

#include <optional>
#include <string>

namespace vfd {

// The folder, created with mode 0700 (its parents 0700 too) when it does not exist yet.
// nullopt when it cannot be made or used: no HOME and no XDG_CACHE_HOME, a relative
// XDG_CACHE_HOME (ignored, as the base-directory rules say), a name that is a link or not a
// folder, a folder of another user or one that others may write to. *why then says which.
std::optional<std::string> WorkFolder(std::string* why = nullptr);

// WorkFolder() + "/" + name, or nullopt as above.
std::optional<std::string> WorkFile(const std::string& name, std::string* why = nullptr);

}  // namespace vfd
