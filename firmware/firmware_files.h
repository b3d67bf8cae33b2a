// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware files on disk: thin wrappers around the byte functions of firmware_image.h,
// and the one check of the file an update programs.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/outcome.h"
#include "firmware/firmware_image.h"

namespace vfd {

// Firmware files are read whole; anything larger than this is no firmware file of ours.
inline constexpr size_t kMaxFirmwareFileBytes = 1024 * 1024;

// CheckFileBytes on the file's contents. A file that is missing, no regular file,
// unreadable or too large gives FILE_NOT_EXIST, with the reason.
FileCheck CheckFile(const std::string& fileName);

// Asked when the container's name is taken: the name to save under (the same one to replace
// the file), or nullopt to save nothing.
using ExistingFileChoice = std::function<std::optional<std::string>(const std::string& taken)>;

// Writes the container of the image `fileName` (checked by CheckFile, version from it) beside
// it, as ContainerName() names it. On SUCCESS version has lost its "PN:" prefix and fileName
// is the container's name; when the user chose to save nothing, fileName stays and the result
// is SUCCESS too. FILE_NOT_EXIST when the image cannot be read, BIN_FILE_FAIL when its version
// text is shorter than 17 characters, FILE_WRITE_ERROR when the container cannot be written
// (an existing file of that name is then kept as it was), each with the reason. The image is
// never changed.
Outcome MakeContainer(std::string& fileName, std::string& version,
                      const ExistingFileChoice& whenExists, const ScrambleProgress& progress = {});

// The file an update programs, read and checked once: the plain image (decoded from a
// container), file offset = flash address.
struct UpdateImage {
  Outcome outcome;      // SUCCESS, or why the file is refused
  std::string version;  // as CheckFile gives it
  std::vector<uint8_t> image;
};

// CheckFile's verdict, then the image's size: it must reach past the boot loader's 0x1000
// bytes and fit the 64 KiB flash. A refused image gives BIN_FILE_FAIL, a refused container
// NOT_EBIN_FILE, a file of neither kind UNKNOW_ERROR; the reason says why. Nothing is sent
// anywhere: an update calls this before it touches the display.
UpdateImage ReadUpdateImage(const std::string& fileName, const ScrambleProgress& progress = {});

// The working copy of an update: image written to workingCopy (replacing what is there).
// FILE_WRITE_ERROR with the reason when it cannot be written; the old working copy is then
// removed, never left to be programmed.
Outcome PrepareWorkingCopy(std::span<const uint8_t> image, const std::string& workingCopy);

// What an update programmed, for an installer to compare with what was meant:
// "7QXWT-V2.00-TEST1: 8192 bytes, 0x1000 to 0x2FFF".
std::string ProgrammedText(const UpdateImage& update);

}  // namespace vfd
