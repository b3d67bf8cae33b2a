#include "firmware/firmware_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"

namespace vfd {
namespace {

namespace fs = std::filesystem;

std::optional<std::vector<uint8_t>> ReadWhole(const std::string& path, std::string* why) {
  auto fail = [&](const std::string& reason) -> std::optional<std::vector<uint8_t>> {
    if (why) *why = "cannot read the firmware file " + path + ": " + reason;
    return std::nullopt;
  };
  std::error_code ec;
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
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return fail(std::strerror(errno));
  }
  return bytes;
}

std::string_view AsText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why) {
  return WriteFileAtomically(path, AsText(bytes), why);
}

}  // namespace

FileCheck CheckFile(const std::string& fileName, std::string* why) {
  const std::optional<std::vector<uint8_t>> bytes = ReadWhole(fileName, why);
  if (!bytes) return FileCheck{FILE_NOT_EXIST, FileKind::kUndecided, {}};
  return CheckFileBytes(fileName, *bytes);
}

ResultCode MakeContainer(std::string& fileName, std::string& version,
                         const ExistingFileChoice& whenExists, const ScrambleProgress& progress,
                         std::string* why) {
  const std::optional<std::vector<uint8_t>> image = ReadWhole(fileName, why);
  if (!image) return FILE_NOT_EXIST;
  const std::optional<std::vector<uint8_t>> container = MakeContainerBytes(*image, version, progress);
  if (!container) {
    if (why) *why = "the version text of " + fileName + " is shorter than 17 characters";
    return BIN_FILE_FAIL;
  }
  version.assign(reinterpret_cast<const char*>(container->data()) + kContainerMagicBytes,
                 kVersionTextBytes);
  std::string target = ContainerName(fileName);
  std::error_code ec;
  if (fs::exists(target, ec) || ec) {
    std::optional<std::string> chosen = whenExists ? whenExists(target) : std::nullopt;
    if (!chosen || chosen->empty()) return SUCCESS;  // the user chose to save nothing
    target = *chosen;
  }
  if (!Save(target, *container, why)) return FILE_WRITE_ERROR;
  fileName = target;
  return SUCCESS;
}

ResultCode PrepareWorkingCopy(const std::string& fileName, const FileCheck& check,
                              const std::string& workingCopy, const ScrambleProgress& progress,
                              std::string* why) {
  std::error_code ec;
  fs::remove(workingCopy, ec);  // never left behind for the programming thread to find
  std::optional<std::vector<uint8_t>> bytes = ReadWhole(fileName, why);
  if (!bytes) return FILE_NOT_EXIST;
  if (check.kind == FileKind::kContainer) {
    bytes = ContainerImage(*bytes, progress);
    if (!bytes) {
      if (why) *why = fileName + " is no longer a firmware container";
      return NOT_EBIN_FILE;
    }
  }
  return Save(workingCopy, *bytes, why) ? SUCCESS : FILE_WRITE_ERROR;
}

}  // namespace vfd
