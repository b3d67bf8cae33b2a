// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/pending_settings.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "firmware/firmware_update.h"
#include "platform/atomic_file.h"
#include "platform/debug_trace.h"
#include "platform/hex_digit.h"
#include "platform/text_lines.h"
#include "platform/user_folder.h"
#include "platform/whole_file.h"

namespace vfd {
namespace {

// The file sits in the user's work folder; ThisUsersPendingSettings resolves its path.
constexpr char kPendingSettingsName[] = "UpdateSettings.bin";
// The first line of the file. A file without it is read as the earlier form.
constexpr char kHeader[] = "vfdconfig pending settings 2";
constexpr char kPortKey[] = "port=";
constexpr char kByIdKey[] = "by-id=";
constexpr char kDeviceKey[] = "device=";
constexpr char kKeptKey[] = "kept=";
constexpr char kSettingsKey[] = "settings=";
// One line for each key above, in that order.
constexpr size_t kLinesPerRecord = 5;
// Room for many records with long port names; anything larger is not this file.
constexpr size_t kMaxFileBytes = 256 * 1024;

// Two lowercase digits per raw byte of the record, high nibble first, so the text is twice
// sizeof(DeviceConfig) long.
std::string Hex(const DeviceConfig& config) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&config);
  for (size_t i = 0; i < sizeof config; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

// The inverse of Hex. A wrong length, or any character HexDigitValue rejects, gives nullopt, never
// a partly filled record.
std::optional<DeviceConfig> FromHex(std::string_view text) {
  if (text.size() != 2 * sizeof(DeviceConfig)) return std::nullopt;
  DeviceConfig config;
  auto* bytes = reinterpret_cast<uint8_t*>(&config);
  for (size_t i = 0; i < sizeof config; ++i) {
    const int high = HexDigitValue(text[2 * i]);
    const int low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return config;
}

// The value of a "key=value" line, or nullopt when the line has another key.
std::optional<std::string> Value(std::string_view line, std::string_view key) {
  if (!line.starts_with(key)) return std::nullopt;
  return std::string(line.substr(key.size()));
}

std::optional<int64_t> Seconds(const std::string& text) {
  // At most 18 digits keeps the value below 10^18, so value * 10 + digit cannot overflow int64_t.
  // An empty value, signs and spaces are refused.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// One record from its five lines, or nullopt when any of them is not as written.
std::optional<KeptSettings> ParseRecord(const std::vector<std::string_view>& lines, size_t at) {
  const auto port = Value(lines[at], kPortKey);
  const auto byId = Value(lines[at + 1], kByIdKey);
  const auto device = Value(lines[at + 2], kDeviceKey);
  const auto kept = Value(lines[at + 3], kKeptKey);
  const auto settings = Value(lines[at + 4], kSettingsKey);
  // Only the port name must be non-empty; by-id and device may be empty.
  if (!port || port->empty() || !byId || !device || !kept || !settings) return std::nullopt;
  const std::optional<int64_t> seconds = Seconds(*kept);
  const std::optional<DeviceConfig> config = FromHex(*settings);
  // Settings that fail SettingsWereRead are refused like unreadable ones, so Records returns only
  // records that pass that check.
  if (!seconds || !config || !SettingsWereRead(*config)) return std::nullopt;
  return KeptSettings{{*port, *byId, *device}, *seconds, *config};
}

// The earlier form: the port name, a line feed, the 99 bytes of the record.
std::vector<KeptSettings> ParseEarlierForm(const std::string& bytes) {
  const size_t newline = bytes.find('\n');
  // The whole file must be the name, one line feed and exactly one record's bytes. For example, a
  // 5-character name means 5 + 1 + sizeof(DeviceConfig) bytes.
  if (newline == std::string::npos || newline == 0 ||
      bytes.size() != newline + 1 + sizeof(DeviceConfig))
    return {};
  // This form holds only the port name; the other identity fields and keptAt keep their default
  // values.
  KeptSettings record;
  record.port.name = bytes.substr(0, newline);
  std::memcpy(&record.config, bytes.data() + newline + 1, sizeof record.config);
  if (!SettingsWereRead(record.config)) return {};
  return {record};
}

std::string Utc(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // If gmtime_r cannot convert the time, the text says unknown instead.
  if (gmtime_r(&t, &parts) == nullptr) return "at an unknown time";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

}  // namespace

std::string DescribeKept(const KeptSettings& record) {
  std::string text = record.port.name;
  if (!record.port.byId.empty())
    text += " (" + std::filesystem::path(record.port.byId).filename().string() + ")";
  // A keptAt of 0 is shown as an unknown time.
  return text + ", kept " + (record.keptAt != 0 ? Utc(record.keptAt) : "at an unknown time");
}

std::vector<KeptSettings> PendingSettings::Records() const {
  const WholeFile file = ReadWholeFile(file_, kMaxFileBytes);
  // A missing file just means nothing is kept, so it is not traced; any other read error is
  // traced. Both give no records.
  if (file.error != WholeFileError::kNone) {
    if (file.error != WholeFileError::kMissing) DebugTrace("Kept settings: %s", file.why.c_str());
    return {};
  }
  const std::vector<std::string_view> lines = SplitLines(file.bytes);
  if (lines.empty() || lines.front() != kHeader) return ParseEarlierForm(file.bytes);
  std::vector<KeptSettings> records;
  // Records start after the header, five lines apart, and leftover lines fewer than five are
  // ignored. With 11 lines, records are read at indexes 1 and 6, and the loop stops at 11.
  for (size_t at = 1; at + kLinesPerRecord <= lines.size(); at += kLinesPerRecord) {
    // A bad record is left out and the others are still read.
    if (std::optional<KeptSettings> record = ParseRecord(lines, at))
      records.push_back(std::move(*record));
    else
      DebugTrace("Kept settings: the record at line %zu of %s cannot be read; left out", at + 1,
                 file_.c_str());
  }
  return records;
}

bool PendingSettings::Save(const std::vector<KeptSettings>& records, std::string* why) {
  // An empty list removes the file instead of writing a header alone. remove reports no error for
  // a file that is already gone, so this also succeeds when nothing was kept.
  if (records.empty()) {
    std::error_code error;
    std::filesystem::remove(file_, error);
    if (error && why) *why = "cannot remove " + file_ + ": " + error.message();
    return !error;
  }
  std::string text = std::string(kHeader) + "\n";
  for (const KeptSettings& r : records) {
    text += kPortKey + r.port.name + "\n" + kByIdKey + r.port.byId + "\n" + kDeviceKey +
            r.port.devicePath + "\n" + kKeptKey + std::to_string(r.keptAt) + "\n" + kSettingsKey +
            Hex(r.config) + "\n";
  }
  return WriteFileAtomically(file_, text, why);
}

bool PendingSettings::Keep(const KeptSettings& record, std::string* why) {
  // The same check that Records applies on reading.
  if (!SettingsWereRead(record.config)) {
    if (why) *why = "the settings were not read from the display";
    return false;
  }
  std::vector<KeptSettings> records = Records();
  // At most one record per port: a newer record for the same port replaces the older one.
  std::erase_if(records, [&](const KeptSettings& r) { return SamePort(r.port, record.port); });
  records.push_back(record);
  return Save(records, why);
}

std::optional<KeptSettings> PendingSettings::Find(const PortIdentity& port,
                                                  std::string* why) const {
  const std::vector<KeptSettings> records = Records();
  // A record for this port is preferred. Failing that, a single record is returned even when it
  // was kept for another port.
  for (const KeptSettings& r : records)
    if (SamePort(r.port, port)) return r;
  if (records.size() == 1) return records.front();
  // why lists every kept record through DescribeKept, separated by semicolons.
  if (why) {
    std::string kept;
    for (const KeptSettings& r : records) kept += (kept.empty() ? "" : "; ") + DescribeKept(r);
    *why = records.empty() ? "no settings are kept from before an update"
                           : "settings are kept for other ports (" + kept + "), none for " +
                                 port.name;
  }
  return std::nullopt;
}

bool PendingSettings::Drop(const KeptSettings& record, std::string* why) {
  std::vector<KeptSettings> records = Records();
  // Both port and keptAt must match, so a record kept again for the same port after this one was
  // read stays in the file.
  std::erase_if(records, [&](const KeptSettings& r) {
    return SamePort(r.port, record.port) && r.keptAt == record.keptAt;
  });
  return Save(records, why);
}

std::optional<PendingSettings> ThisUsersPendingSettings(std::string* why) {
  const std::optional<std::string> path = WorkFile(kPendingSettingsName, why);
  // Without a work folder the result is nullopt, with WorkFile's reason in why.
  if (!path) return std::nullopt;
  return PendingSettings(*path);
}

}  // namespace vfd
