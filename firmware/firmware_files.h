// The firmware files on disk: thin wrappers around the byte functions of firmware_image.h.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "device/result_code.h"
#include "firmware/firmware_image.h"

namespace vfd {

// Firmware files are read whole; anything larger than this is no firmware file of ours.
inline constexpr size_t kMaxFirmwareFileBytes = 1024 * 1024;

// CheckFileBytes on the file's contents. A file that is missing, no regular file,
// unreadable or too large gives FILE_NOT_EXIST, with the reason in *why.
FileCheck CheckFile(const std::string& fileName, std::string* why = nullptr);

// Asked when the container's name is taken: the name to save under (the same one to replace
// the file), or nullopt to save nothing.
using ExistingFileChoice = std::function<std::optional<std::string>(const std::string& taken)>;

// Writes the container of the image `fileName` (checked by CheckFile, version from it) beside
// it, as ContainerName() names it. On SUCCESS version has lost its "PN:" prefix and fileName
// is the container's name; when the user chose to save nothing, fileName stays and the result
// is SUCCESS too. FILE_NOT_EXIST when the image cannot be read, BIN_FILE_FAIL when its version
// text is shorter than 17 characters, FILE_WRITE_ERROR when the container cannot be written
// (an existing file of that name is then kept as it was). The image is never changed.
ResultCode MakeContainer(std::string& fileName, std::string& version,
                         const ExistingFileChoice& whenExists,
                         const ScrambleProgress& progress = {}, std::string* why = nullptr);

// The working copy of an update: a copy of an image, or the decoded image of a container,
// written to workingCopy (replacing what is there). The check is CheckFile's of fileName.
// FILE_NOT_EXIST, NOT_EBIN_FILE (the container changed since its check) or FILE_WRITE_ERROR
// on failure; the old working copy is then removed, never left to be programmed.
ResultCode PrepareWorkingCopy(const std::string& fileName, const FileCheck& check,
                              const std::string& workingCopy,
                              const ScrambleProgress& progress = {}, std::string* why = nullptr);

}  // namespace vfd
