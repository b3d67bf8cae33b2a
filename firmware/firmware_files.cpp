/*
 * Reads firmware files whole, at most 1 MiB, and hands their bytes to the pure checks and
 * conversions of firmware_image.h, with the file's name in its reasons. An update goes through
 * three calls in turn. ReadUpdateImage checks the file once and decodes a container.
 * PrepareWorkingCopy writes the plain image for programming. ProgrammedText then sums up what was
 * programmed. MakeContainer is the other path: it wraps a readable image into a .ebin beside it.
 * Both files it writes go through WriteFileAtomically.
 */
#include "firmware/firmware_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "firmware/embed_flash.h"
#include "firmware/hex_text.h"
#include "platform/atomic_file.h"

namespace vfd {
namespace {

namespace fs = std::filesystem;

// The whole file, or nullopt with the reason in why.
std::optional<std::vector<uint8_t>> ReadWhole(const std::string& path, std::string& why) {
  auto fail = [&](const std::string& reason) -> std::optional<std::vector<uint8_t>> {
    why = "cannot read the firmware file " + path + ": " + reason;
    return std::nullopt;
  };
  std::error_code ec;
  // is_regular_file follows links, so a link to a regular file is read. A folder or device fails
  // with no error code set and gets "not a regular file".
  if (!fs::is_regular_file(path, ec)) {
    // Only a missing name is "no such file"; a loop of links or a folder that may not be
    // searched says what it is.
    if (!ec) return fail("not a regular file");
    const bool missing =
        ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
    return fail(missing ? "no such file" : ec.message());
  }
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) return fail(ec.message());
  if (size > kMaxFirmwareFileBytes) return fail("larger than any firmware file (1 MiB)");
  std::ifstream in(path, std::ios::binary);
  // The buffer is sized from file_size and the read must fill it all, so a file that shrinks
  // between the two calls fails here.
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return fail(std::strerror(errno));
  }
  return bytes;
}

std::string_view AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The code a refused file of this kind gets.
ResultCode RefusalCode(FileKind kind) {
  return kind == FileKind::kContainer ? NOT_EBIN_FILE : BIN_FILE_FAIL;
}

}  // namespace

FileCheck CheckFile(const std::string& fileName) {
  std::string why;
  const std::optional<std::vector<uint8_t>> bytes = ReadWhole(fileName, why);
  if (!bytes) return FileCheck{FILE_NOT_EXIST, FileKind::kUndecided, {}, why};
  FileCheck check = CheckFileBytes(fileName, *bytes);
  // The file name is put before a non-empty reason only, so a SUCCESS keeps its reason empty.
  if (!check.reason.empty()) check.reason = fileName + ": " + check.reason;
  return check;
}

Outcome MakeContainer(std::string& fileName, std::string& version,
                      const ExistingFileChoice& whenExists, const ScrambleProgress& progress) {
  std::string why;
  const std::optional<std::vector<uint8_t>> image = ReadWhole(fileName, why);
  if (!image) return {FILE_NOT_EXIST, why};
  const std::optional<std::vector<uint8_t>> container = MakeContainerBytes(*image, version, progress);
  if (!container) {
    return {BIN_FILE_FAIL, "the version text of " + fileName + " is shorter than 17 characters"};
  }
  // Reread from the container's header, so version ends as the 17 characters after "$BINE". It has
  // no "PN:" and is cut to length, whatever form it came in.
  version.assign(reinterpret_cast<const char*>(container->data()) + kContainerMagicBytes,
                 kVersionTextBytes);
  std::string target = ContainerName(fileName);
  std::error_code ec;
  // An error from exists counts as taken, so the user is asked rather than a file of unknown state
  // being replaced. With no callback, nothing is saved.
  if (fs::exists(target, ec) || ec) {
    std::optional<std::string> chosen = whenExists ? whenExists(target) : std::nullopt;
    if (!chosen || chosen->empty()) return {};  // the user chose to save nothing
    target = *chosen;
  }
  if (!WriteFileAtomically(target, AsText(*container), &why)) return {FILE_WRITE_ERROR, why};
  fileName = target;
  return {};
}

UpdateImage ReadUpdateImage(const std::string& fileName, const ScrambleProgress& progress) {
  UpdateImage update;
  std::string why;
  std::optional<std::vector<uint8_t>> bytes = ReadWhole(fileName, why);
  if (!bytes) {
    update.outcome = {FILE_NOT_EXIST, why};
    return update;
  }
  const FileCheck check = CheckFileBytes(fileName, *bytes);
  if (check.code != SUCCESS) {
    update.outcome = {check.code, fileName + ": " + check.reason};
    return update;
  }
  update.version = check.version;
  // ContainerImage repeats CheckContainer on bytes that have just passed it, so here it yields the
  // decoded image. The size checks below therefore measure the plain image, not the container that
  // is 22 bytes longer.
  if (check.kind == FileKind::kContainer) bytes = ContainerImage(*bytes, progress);
  const size_t size = bytes->size();
  // A 0x1000-byte image passes with nothing above the boot loader, and exactly 0x10000 bytes still
  // fits.
  if (size < kUserCodeStart) {
    update.outcome = {RefusalCode(check.kind),
                      fileName + ": image below 0x1000 bytes (" + std::to_string(size) +
                          "): nothing to program above the boot loader"};
  } else if (size > kFlashBytes) {
    update.outcome = {RefusalCode(check.kind), fileName + ": image too large (" +
                                                   std::to_string(size) +
                                                   " bytes): the flash holds 65536"};
  } else {
    update.image = std::move(*bytes);
  }
  return update;
}

Outcome PrepareWorkingCopy(std::span<const uint8_t> image, const std::string& workingCopy) {
  std::error_code ec;
  fs::remove(workingCopy, ec);  // never left behind for the programming thread to find
  std::string why;
  if (!WriteFileAtomically(workingCopy, AsText(image), &why)) return {FILE_WRITE_ERROR, why};
  return {};
}

std::string ProgrammedText(const UpdateImage& update) {
  std::string_view version = update.version;
  if (version.starts_with(kVersionPrefix)) version.remove_prefix(kVersionPrefixBytes);
  // The subtraction is unsigned, so the image must hold at least 0x1000 bytes, as ReadUpdateImage
  // ensures. A 0x1000-byte image gives "0 bytes" and no address range.
  const size_t bytes = update.image.size() - kUserCodeStart;
  std::string text = std::string(version) + ": " + std::to_string(bytes) + " bytes";
  if (bytes != 0) {
    text += ", " + HexAddress(kUserCodeStart) + " to " +
            HexAddress(static_cast<uint32_t>(update.image.size() - 1));
  }
  return text;
}

}  // namespace vfd
