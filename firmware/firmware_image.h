// SPDX-License-Identifier: GPL-3.0-or-later
// Firmware files as bytes: the plain image (".bin": file offset = flash address) and the
// program's own container (".ebin"):
//   0      5  "$BINE"
//   5      17 version text without its "PN:" prefix, no terminator
//   22     n  the whole image, every byte through EncodeBits
// The image's version record is "PN:" followed by 17 characters that begin with "7Q"; it
// stands at the first place where the five bytes "PN:7Q" occur.
// Pure functions of bytes: the file wrappers are in firmware_files.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/result_code.h"
#include "firmware/bit_scramble.h"

namespace vfd {

enum class FileKind { kUndecided, kImage, kContainer };

inline constexpr char kContainerMagic[] = "$BINE";
inline constexpr size_t kContainerMagicBytes = sizeof kContainerMagic - 1;
inline constexpr char kVersionPrefix[] = "PN:";
inline constexpr size_t kVersionPrefixBytes = sizeof kVersionPrefix - 1;
// The version text after the prefix; a container's header is magic + this.
inline constexpr size_t kVersionTextBytes = 17;
inline constexpr size_t kVersionRecordBytes = kVersionPrefixBytes + kVersionTextBytes;
inline constexpr size_t kContainerHeaderBytes = kContainerMagicBytes + kVersionTextBytes;

struct FileCheck {
  ResultCode code = UNKNOW_ERROR;
  FileKind kind = FileKind::kUndecided;
  // Image: the 20 bytes of the version record ("PN:7Q..."); container: the 17 characters of
  // its header. Cut at a zero byte either way.
  std::string version;
  // Why the file was refused, in words (empty on SUCCESS).
  std::string reason;
};

// Where the version record starts, if the image has one.
std::optional<size_t> FindVersionRecord(std::span<const uint8_t> image);

// The kind follows the name's extension alone: ".bin..." an image, ".ebin..." a container
// (case-sensitive), else UNKNOW_ERROR. An image without version record gives BIN_FILE_FAIL.
// A container gives NOT_EBIN_FILE unless it starts with the magic and 17 characters of a
// version text for the display variants ("7QXWT", "7QXRT", "7QXKRT"); a shorter text would
// put the image part at another offset than the one its writer used. The reason names what
// was wrong: no magic, the file ending inside its header, a short version record, a
// version of another display.
FileCheck CheckFileBytes(std::string_view fileName, std::span<const uint8_t> bytes);

// A container of the image: nullopt when the image's version record is missing or shorter
// than 17 characters (a reader could not find the image part). `version` is the text from
// CheckFileBytes, with or without its "PN:" prefix.
std::optional<std::vector<uint8_t>> MakeContainerBytes(std::span<const uint8_t> image,
                                                      std::string_view version,
                                                      const ScrambleProgress& progress = {});

// The plain image inside a container that CheckFileBytes accepted; nullopt otherwise.
std::optional<std::vector<uint8_t>> ContainerImage(std::span<const uint8_t> container,
                                                   const ScrambleProgress& progress = {});

// The container's name for an image: the extension (from the last dot of the file name)
// replaced by ".ebin", or ".ebin" appended when there is none.
std::string ContainerName(const std::string& imageName);

}  // namespace vfd
