// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/line_memory.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "device/settings_text.h"
#include "platform/atomic_file.h"
#include "platform/debug_trace.h"
#include "platform/user_folder.h"
#include "platform/whole_file.h"

namespace vfd {
namespace {

// Each key is the prefix of its line: EntryText writes them in this order and ParseEntry accepts
// only this order.
constexpr std::string_view kPortKey = "port=";
constexpr std::string_view kSettingKey = "setting=";
// A stable name is a path below /dev/serial/by-id; the whole entry is far smaller.
constexpr size_t kMaxFileBytes = 4096;

// settingsText always passes through ProbeSettingsText, so two entries for the same attempt
// compare equal whatever spelling they came in.
struct Entry {
  std::string portKey;
  std::string settingsText;  // in the probe's spelling
};

// "port=<key>\nsetting=<text>\n", exactly; the setting one the probe tries.
std::optional<Entry> ParseEntry(std::string_view bytes, std::string* why) {
  // Consumes one line from bytes when it starts with key, returning the text between key and
  // newline. For "port=ttyS0\n", the key is 5 bytes and the newline is at 10, so the value is
  // "ttyS0". A last line without its newline fails.
  const auto takeLine = [&bytes](std::string_view key) -> std::optional<std::string_view> {
    const size_t end = bytes.find('\n');
    if (end == std::string_view::npos || bytes.substr(0, key.size()) != key) return std::nullopt;
    const std::string_view value = bytes.substr(key.size(), end - key.size());
    bytes.remove_prefix(end + 1);
    return value;
  };
  const std::optional<std::string_view> port = takeLine(kPortKey);
  const std::optional<std::string_view> setting = takeLine(kSettingKey);
  // Trailing bytes after the setting line, an empty port or a NUL in the port reject the whole
  // entry.
  if (!port || !setting || !bytes.empty() || port->empty() ||
      port->find('\0') != std::string_view::npos) {
    *why = "not a port line and a setting line";
    return std::nullopt;
  }
  const std::optional<size_t> attempt = ProbeAttemptOf(*setting);
  if (!attempt) {
    *why = "the setting \"" + std::string(*setting) + "\" is not one the probe tries";
    return std::nullopt;
  }
  // The setting is stored in the probe's own spelling for its attempt, not as read from the file.
  return Entry{std::string(*port), ProbeSettingsText(*attempt)};
}

std::string EntryText(const Entry& e) {
  return std::string(kPortKey) + e.portKey + "\n" + std::string(kSettingKey) + e.settingsText +
         "\n";
}

// The file's entry; nullopt when there is none or it is unusable (traced).
std::optional<Entry> ReadEntry(const std::string& file) {
  const WholeFile whole = ReadWholeFile(file, kMaxFileBytes);
  // A missing file is the ordinary state before the first Remember, so it returns without a trace
  // line, unlike read or parse failures.
  if (whole.error == WholeFileError::kMissing) return std::nullopt;
  std::string why = whole.why;
  std::optional<Entry> entry;
  // why already holds the read failure's text; ParseEntry replaces it only when parsing fails.
  if (whole.error == WholeFileError::kNone) entry = ParseEntry(whole.bytes, &why);
  if (!entry) DebugTrace("Remembered line settings ignored: %s: %s", file.c_str(), why.c_str());
  return entry;
}

}  // namespace

LineMemory::LineMemory(std::string file, std::string byIdFolder)
    : file_(std::move(file)), byIdFolder_(std::move(byIdFolder)) {}

std::optional<std::string> LineMemory::Recall(const std::string& portName) const {
  const std::optional<Entry> entry = ReadEntry(file_);
  // Both the stored key and the current port go through StablePortName with the same folder, so
  // they compare like for like.
  if (!entry || entry->portKey != StablePortName(portName, byIdFolder_)) return std::nullopt;
  return entry->settingsText;
}

void LineMemory::Remember(const std::string& portName, const std::string& settingsText) {
  const std::optional<size_t> attempt = ProbeAttemptOf(settingsText);
  const std::string key = StablePortName(portName, byIdFolder_);
  // A key with a newline or NUL could not be read back by ParseEntry, so it is never stored, and
  // neither is a text the probe does not try.
  if (!attempt || key.find_first_of(std::string_view("\n\0", 2)) != std::string::npos) return;
  const Entry now{key, ProbeSettingsText(*attempt)};
  const std::optional<Entry> held = ReadEntry(file_);
  // Both fields are in normalised form, so a display found again at the same setting leaves the
  // file untouched.
  if (held && held->portKey == now.portKey && held->settingsText == now.settingsText) return;
  std::string why;
  if (!WriteFileAtomically(file_, EntryText(now), &why))
    DebugTrace("Line settings not remembered: %s", why.c_str());
}

std::optional<LineMemory> ThisUsersLineMemory() {
  const char* off = std::getenv(kNoMemoryVariable);
  // Only the exact value "1" turns the memory off; "0", an empty value or any other text leaves it
  // on.
  if (off != nullptr && std::strcmp(off, "1") == 0) return std::nullopt;
  std::string why;
  std::optional<std::string> file = StateFile(kLineMemoryFileName, &why);
  if (!file) {
    DebugTrace("Line settings are not remembered: %s", why.c_str());
    return std::nullopt;
  }
  // The stable names are looked up in the default by-id folder.
  return LineMemory(std::move(*file));
}

}  // namespace vfd
