// SPDX-License-Identifier: GPL-3.0-or-later
#include "font/working_copy.h"

#include <filesystem>
#include <system_error>

#include "font/font_file.h"
#include "platform/debug_trace.h"
#include "platform/user_folder.h"

namespace vfd {

// The name is fixed and the folder comes from WorkFile; callers that pass no why lose the reason a
// folder could not be used.
std::optional<std::string> FontWorkingCopyPath(std::string* why) {
  return WorkFile(kFontWorkingCopyName, why);
}

ResultCode SaveFontWorkingCopy(const FontTable& table) {
  std::string why;
  const std::optional<std::string> path = FontWorkingCopyPath(&why);
  // A folder that cannot be used is traced here and reported as FILE_WRITE_ERROR, the same code a
  // failed save returns.
  if (!path) {
    DebugTrace("Cannot save the font working copy: %s", why.c_str());
    return FILE_WRITE_ERROR;
  }
  return SaveFontFile(*path, table).code;  // traces its own failure
}

bool FontWorkingCopyExists() {
  const std::optional<std::string> path = FontWorkingCopyPath();
  std::error_code ignored;
  // Check errors are ignored, so a folder that cannot be examined, or a directory of that name,
  // counts as no working copy.
  return path && std::filesystem::is_regular_file(*path, ignored);
}

ResultCode LoadFontWorkingCopy(FontTable& table) {
  const std::optional<std::string> path = FontWorkingCopyPath();
  // Without a usable work folder the load reports FILE_NOT_EXIST, as if no copy had ever been
  // saved.
  if (!path) return FILE_NOT_EXIST;
  return LoadFontFile(*path, table).code;
}

void RemoveFontWorkingCopy() {
  const std::optional<std::string> path = FontWorkingCopyPath();
  std::error_code error;
  // remove returns false with no error when the file is already gone, so only a real failure is
  // traced.
  if (path && !std::filesystem::remove(*path, error) && error)
    DebugTrace("Cannot delete %s: %s", path->c_str(), error.message().c_str());
}

}  // namespace vfd
