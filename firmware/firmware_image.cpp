// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/firmware_image.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vfd {
namespace {

// The first five bytes of every version record: "PN:" and the "7Q" of the text.
constexpr std::array<uint8_t, 5> kRecordStart = {'P', 'N', ':', '7', 'Q'};
// Version texts of the display variants that a container may carry.
constexpr std::string_view kContainerVersions[] = {"7QXWT", "7QXRT", "7QXKRT"};
constexpr std::string_view kImageExtension = ".bin";
constexpr std::string_view kContainerExtension = ".ebin";
constexpr std::string_view kContainerTextStart = "7QX";

// Bytes up to the first zero, at most n.
std::string TextOf(std::span<const uint8_t> bytes, size_t n) {
  // Reads at most n bytes and never past the span: with n = 20 and a zero at byte 7, the text has
  // 7 characters.
  const size_t limit = std::min(n, bytes.size());
  const auto end = std::find(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(limit), 0);
  return std::string(bytes.begin(), end);
}

std::string_view ExtensionOf(std::string_view fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  // A dot before the last slash belongs to a folder. So "fw.d/app" has no extension, "fw/app.bin"
  // gives ".bin" and "app.bin.bak" gives ".bak".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return fileName.substr(dot);
}

bool IsContainerVersion(std::string_view text) {
  return std::any_of(std::begin(kContainerVersions), std::end(kContainerVersions),
                     [&](std::string_view v) { return text.starts_with(v); });
}

FileCheck CheckImage(std::span<const uint8_t> bytes) {
  FileCheck check{BIN_FILE_FAIL, FileKind::kImage, {},
                  "the image holds no version record (\"PN:7Q\")"};
  if (const std::optional<size_t> at = FindVersionRecord(bytes)) {
    check.code = SUCCESS;
    check.reason.clear();
    // Takes at most 20 bytes from the record's start, cut at a zero, so the text keeps its "PN:"
    // prefix.
    check.version = TextOf(bytes.subspan(*at), kVersionRecordBytes);
  }
  return check;
}

FileCheck CheckContainer(std::span<const uint8_t> bytes) {
  FileCheck check{NOT_EBIN_FILE, FileKind::kContainer, {}, {}};
  // The header read as a zero-terminated text: a zero inside the magic ends it there.
  const std::string header = TextOf(bytes, kContainerHeaderBytes);
  // Keeps only the characters after the magic. A zero inside the version makes it shorter than 17
  // characters, and the check below refuses it.
  if (header.size() > kContainerMagicBytes) check.version = header.substr(kContainerMagicBytes);
  const std::string_view magic(kContainerMagic, kContainerMagicBytes);
  const std::string_view start(reinterpret_cast<const char*>(bytes.data()),
                               std::min(bytes.size(), kContainerMagicBytes));
  // Only the bytes present are compared, so a short file such as "$BI" passes here and is refused
  // below as truncated (3 of 22 header bytes).
  if (!magic.starts_with(start)) {
    check.reason = "no \"$BINE\" magic at its start";
  } else if (bytes.size() < kContainerHeaderBytes) {
    check.reason = "truncated: " + std::to_string(bytes.size()) + " of " +
                   std::to_string(kContainerHeaderBytes) + " header bytes";
  } else if (check.version.size() != kVersionTextBytes) {
    check.reason = "version record too short: " + std::to_string(check.version.size()) + " of " +
                   std::to_string(kVersionTextBytes) + " characters";
  } else if (!IsContainerVersion(check.version)) {
    check.reason = "version " + check.version +
                   " is for another display (this program updates 7QXWT, 7QXRT and 7QXKRT)";
  } else {
    check.code = SUCCESS;
  }
  return check;
}

}  // namespace

std::optional<size_t> FindVersionRecord(std::span<const uint8_t> image) {
  // Only starts below size - 5 are tried: a record in the last five bytes is not found.
  for (size_t i = 0; i + kRecordStart.size() < image.size(); ++i) {
    if (std::equal(kRecordStart.begin(), kRecordStart.end(), image.begin() + static_cast<std::ptrdiff_t>(i))) {
      return i;
    }
  }
  return std::nullopt;
}

FileCheck CheckFileBytes(std::string_view fileName, std::span<const uint8_t> bytes) {
  const std::string_view extension = ExtensionOf(fileName);
  // ".ebin" does not start with ".bin", so the two tests never both hold; ".binx" counts as an
  // image.
  if (extension.starts_with(kImageExtension)) return CheckImage(bytes);
  if (extension.starts_with(kContainerExtension)) return CheckContainer(bytes);
  return FileCheck{UNKNOW_ERROR, FileKind::kUndecided, {},
                   "its name ends neither in .bin (an image) nor in .ebin (a container)"};
}

std::optional<std::vector<uint8_t>> MakeContainerBytes(std::span<const uint8_t> image,
                                                      std::string_view version,
                                                      const ScrambleProgress& progress) {
  // Takes the image version from CheckFileBytes with its prefix, or a container's bare text, which
  // must start with "7QX"; anything else gives nullopt.
  if (version.starts_with(kVersionPrefix)) {
    version.remove_prefix(kVersionPrefixBytes);
  } else if (!version.starts_with(kContainerTextStart)) {
    return std::nullopt;
  }
  // The text is cut at a zero and then to 17 characters. A 20-byte record of "PN:" plus 17
  // characters yields exactly 17; fewer characters before a zero yield nullopt.
  version = version.substr(0, version.find('\0'));
  if (version.size() < kVersionTextBytes) return std::nullopt;
  version = version.substr(0, kVersionTextBytes);

  std::vector<uint8_t> container(kContainerHeaderBytes + image.size());
  std::memcpy(container.data(), kContainerMagic, kContainerMagicBytes);
  std::memcpy(container.data() + kContainerMagicBytes, version.data(), kVersionTextBytes);
  std::copy(image.begin(), image.end(), container.begin() + kContainerHeaderBytes);
  // Only the image part is scrambled. The 22-byte header stays readable, so CheckContainer can
  // judge it before anything is decoded.
  EncodeBits(std::span(container).subspan(kContainerHeaderBytes), progress);
  return container;
}

std::optional<std::vector<uint8_t>> ContainerImage(std::span<const uint8_t> container,
                                                   const ScrambleProgress& progress) {
  if (CheckContainer(container).code != SUCCESS) return std::nullopt;
  // The image part is copied out, so the container passed in is never changed.
  std::vector<uint8_t> image(container.begin() + kContainerHeaderBytes, container.end());
  DecodeBits(image, progress);
  return image;
}

std::string ContainerName(const std::string& imageName) {
  const std::string_view extension = ExtensionOf(imageName);
  // The extension's length is cut off the end: "fw/app.bin" becomes "fw/app.ebin" and "fw.d/app"
  // becomes "fw.d/app.ebin".
  return imageName.substr(0, imageName.size() - extension.size()) + std::string(kContainerExtension);
}

}  // namespace vfd
