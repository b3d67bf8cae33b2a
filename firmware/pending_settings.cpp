#include "firmware/pending_settings.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "firmware/firmware_update.h"
#include "platform/atomic_file.h"
#include "platform/work_folder.h"

namespace vfd {
namespace {

// The port name, a newline, then the 99 bytes of the record.
constexpr char kPendingSettingsName[] = "UpdateSettings.bin";
constexpr size_t kMaxFileBytes = 1024;

}  // namespace

bool KeepPendingSettings(const DeviceConfig& config, const std::string& portName) {
  const std::optional<std::string> path = WorkFile(kPendingSettingsName);
  if (!path) return false;
  std::string bytes = portName + '\n';
  bytes.append(reinterpret_cast<const char*>(&config), sizeof config);
  return WriteFileAtomically(*path, bytes);
}

std::optional<DeviceConfig> PendingSettings(const std::string& portName) {
  const std::optional<std::string> path = WorkFile(kPendingSettingsName);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  std::string bytes(kMaxFileBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  const std::string head = portName + '\n';
  if (bytes.size() != head.size() + sizeof(DeviceConfig) || !bytes.starts_with(head)) {
    return std::nullopt;
  }
  DeviceConfig config;
  std::memcpy(&config, bytes.data() + head.size(), sizeof config);
  if (!SettingsWereRead(config)) return std::nullopt;
  return config;
}

void DropPendingSettings() {
  if (const std::optional<std::string> path = WorkFile(kPendingSettingsName)) {
    std::error_code ignored;
    std::filesystem::remove(*path, ignored);
  }
}

}  // namespace vfd
