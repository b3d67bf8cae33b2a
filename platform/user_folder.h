// The user's own folders for the program, never a fixed name in a shared /tmp, where another
// user could plant a link under the name the program is about to write:
// - the work folder, for working files (the font being edited, the plain firmware image of
//   an update in progress): $XDG_CACHE_HOME/vfdconfig, else ~/.cache/vfdconfig;
// - the state folder, for what the program remembers between runs (the line settings at
//   which a display last answered): $XDG_STATE_HOME/vfdconfig, else ~/.local/state/vfdconfig.
#pragma once

#include <optional>
#include <string>

namespace vfd {

// The folder, created with mode 0700 (and every missing folder above it) when it does not
// exist yet. The base folder may be the user's own link to a folder; the program's folder in
// it must be a real folder of the user's that no one else may write to. nullopt when it
// cannot be made or used: no HOME and no XDG_ variable, a relative XDG_ variable (ignored, as
// the base-directory rules say), a base that is another user's link or not a folder, a
// program folder that is a link, not a folder, another user's, or one that others may write
// to. *why then says which.
std::optional<std::string> WorkFolder(std::string* why = nullptr);
std::optional<std::string> StateFolder(std::string* why = nullptr);

// The folder + "/" + name, or nullopt as above.
std::optional<std::string> WorkFile(const std::string& name, std::string* why = nullptr);
std::optional<std::string> StateFile(const std::string& name, std::string* why = nullptr);

}  // namespace vfd
