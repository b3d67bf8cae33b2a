// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/display_state.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"
#include "platform/whole_file.h"

#include "sim/font_memory_json.h"

namespace vfd::sim {

namespace {

// A state is a few kilobytes; the font table, logo and 64 KiB flash stay well below this.
constexpr size_t kMaxStateFileBytes = 4 * 1024 * 1024;

using nlohmann::json;

// Keys of the state file.
constexpr char kKeyVariant[] = "variant";
constexpr char kKeyFirmwareText[] = "firmwareText";
constexpr char kKeyBootIdentityText[] = "bootIdentityText";
constexpr char kKeySettings[] = "settings";
constexpr char kKeyFactory[] = "factory";
constexpr char kKeyBootMode[] = "bootMode";
constexpr char kKeyLogo[] = "logo";
constexpr char kKeyBaud[] = "baudCode";
constexpr char kKeyParity[] = "parityCode";
constexpr char kKeyDataBits[] = "dataBitsCode";
constexpr char kKeyDisInfo[] = "disInfo";
constexpr char kKeyMessage[] = "message";
constexpr char kKeyCharSet[] = "charSet";
constexpr char kKeyCodePage[] = "codePage";
constexpr char kKeyDl1[] = "dl1";
constexpr char kKeyDl2[] = "dl2";
constexpr char kKeyCommandType[] = "commandType";
constexpr char kKeyFont[] = "font";

// A code is kept as a one-character string ("1"), the way the display sends it.
json CodeToJson(char code) { return std::string(1, code); }

// Anything but a string makes get throw, and so does a string of any other length than one;
// LoadStateFile catches both and reports the file as malformed.
char CodeFromJson(const json& value, const char* key) {
  const std::string text = value.get<std::string>();
  if (text.size() != 1) throw std::runtime_error(std::string(key) + " must be one character");
  return text[0];
}

// Whole numbers only: converting a fraction or a huge number to int would cut it (or, for a
// huge floating-point value, be undefined) instead of refusing it.
uint8_t ByteFromJson(const json& value, const char* key) {
  // Only unsigned JSON numbers pass: 200 is kept, while 256, -1 and 3.0 are refused, because
  // nlohmann::json parses a negative integer as signed and 3.0 as floating point.
  const bool isByte = value.is_number_unsigned() && value.get<uint64_t>() <= 255;
  if (!isByte) throw std::runtime_error(std::string(key) + " must be a whole number 0 to 255");
  return static_cast<uint8_t>(value.get<uint64_t>());
}

// The message is kept as text when every byte is printable ASCII, else as 20 byte values.
json MessageToJson(const std::array<uint8_t, kMessageBytes>& message) {
  const bool printable = std::all_of(message.begin(), message.end(),
                                     [](uint8_t b) { return b >= 0x20 && b <= 0x7E; });
  // A message with any byte outside 0x20..0x7E is written as an array of its 20 numbers.
  if (!printable) return message;
  return std::string(message.begin(), message.end());
}

// Text (padded with spaces to 20 bytes) or 20 byte values.
std::array<uint8_t, kMessageBytes> MessageFromJson(const json& value) {
  // Start from spaces so that shorter text is padded: "HELLO" gives its 5 letters and then 15
  // spaces.
  std::array<uint8_t, kMessageBytes> message = DisplaySettings::FilledMessage(' ');
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if (text.size() > kMessageBytes) throw std::runtime_error("message must be at most 20 bytes");
    std::copy(text.begin(), text.end(), message.begin());
    return message;
  }
  // A byte array must have exactly 20 values; each must also pass ByteFromJson.
  if (!value.is_array() || value.size() != kMessageBytes) {
    throw std::runtime_error("message must be a text or an array of 20 byte values");
  }
  for (size_t i = 0; i < kMessageBytes; ++i) message[i] = ByteFromJson(value[i], kKeyMessage);
  return message;
}

json SettingsToJson(const DisplaySettings& s) {
  // Line codes and the command type go out as one-character strings, the other fields as plain
  // numbers.
  return json{{kKeyBaud, CodeToJson(s.baudCode)},
              {kKeyParity, CodeToJson(s.parityCode)},
              {kKeyDataBits, CodeToJson(s.dataBitsCode)},
              {kKeyDisInfo, s.disInfo},
              {kKeyMessage, MessageToJson(s.message)},
              {kKeyCharSet, s.charSet},
              {kKeyCodePage, s.codePage},
              {kKeyDl1, s.dl1},
              {kKeyDl2, s.dl2},
              {kKeyCommandType, CodeToJson(s.commandType)}};
}

// Only keys present in the object overwrite a field; any missing key keeps the value s already
// had.
void SettingsFromJson(const json& j, DisplaySettings& s) {
  if (!j.is_object()) throw std::runtime_error("settings must be an object");
  if (j.contains(kKeyBaud)) s.baudCode = CodeFromJson(j[kKeyBaud], kKeyBaud);
  if (j.contains(kKeyParity)) s.parityCode = CodeFromJson(j[kKeyParity], kKeyParity);
  if (j.contains(kKeyDataBits)) s.dataBitsCode = CodeFromJson(j[kKeyDataBits], kKeyDataBits);
  if (j.contains(kKeyDisInfo)) s.disInfo = ByteFromJson(j[kKeyDisInfo], kKeyDisInfo);
  if (j.contains(kKeyMessage)) s.message = MessageFromJson(j[kKeyMessage]);
  if (j.contains(kKeyCharSet)) s.charSet = ByteFromJson(j[kKeyCharSet], kKeyCharSet);
  if (j.contains(kKeyCodePage)) s.codePage = ByteFromJson(j[kKeyCodePage], kKeyCodePage);
  if (j.contains(kKeyDl1)) s.dl1 = ByteFromJson(j[kKeyDl1], kKeyDl1);
  if (j.contains(kKeyDl2)) s.dl2 = ByteFromJson(j[kKeyDl2], kKeyDl2);
  if (j.contains(kKeyCommandType)) s.commandType = CodeFromJson(j[kKeyCommandType], kKeyCommandType);
}

// The font goes through FontToJson and the logo through LogoPagesToHex, as hex strings.
json StateToJson(const DisplayState& state) {
  return json{{kKeyVariant, state.variant},
              {kKeyFirmwareText, state.firmwareText},
              {kKeyBootIdentityText, state.bootIdentityText},
              {kKeySettings, SettingsToJson(state.settings)},
              {kKeyFactory, SettingsToJson(state.factory)},
              {kKeyBootMode, state.bootMode},
              {kKeyFont, FontToJson(state.font)},
              {kKeyLogo, LogoPagesToHex(state.logo)}};
}

// Like SettingsFromJson, each missing key leaves its field as it was; a value of the wrong JSON
// type makes get throw.
void StateFromJson(const json& j, DisplayState& state) {
  if (!j.is_object()) throw std::runtime_error("the top level must be an object");
  if (j.contains(kKeyVariant)) state.variant = ByteFromJson(j[kKeyVariant], kKeyVariant);
  if (j.contains(kKeyFirmwareText)) state.firmwareText = j[kKeyFirmwareText].get<std::string>();
  if (j.contains(kKeyBootIdentityText)) {
    state.bootIdentityText = j[kKeyBootIdentityText].get<std::string>();
  }
  if (j.contains(kKeySettings)) SettingsFromJson(j[kKeySettings], state.settings);
  if (j.contains(kKeyFactory)) SettingsFromJson(j[kKeyFactory], state.factory);
  if (j.contains(kKeyBootMode)) state.bootMode = j[kKeyBootMode].get<bool>();
  if (j.contains(kKeyFont)) FontFromJson(j[kKeyFont], state.font);
  if (j.contains(kKeyLogo)) {
    std::string error;
    // The logo error becomes an exception so that LoadStateFile reports it with the same
    // malformed-file message as the parse errors.
    if (!LogoPagesFromHex(j[kKeyLogo].get<std::vector<std::string>>(), state.logo, error)) {
      throw std::runtime_error(error);
    }
  }
}

// CodeFromJson takes any single character, so the ranges are checked here after parsing; an empty
// result means the settings are acceptable.
std::string ValidateSettings(const DisplaySettings& s, const char* which) {
  const std::string where = std::string(which) + ": ";
  if (!IsBaudCode(s.baudCode)) return where + "baudCode must be \"0\" to \"3\"";
  if (!IsParityCode(s.parityCode)) return where + "parityCode must be \"0\", \"1\" or \"2\"";
  if (!IsDataBitsCode(s.dataBitsCode)) return where + "dataBitsCode must be \"7\" or \"8\"";
  if (s.commandType < '0' || s.commandType > '7') return where + "commandType must be \"0\" to \"7\"";
  return {};
}

}  // namespace

// Each check is a range or set of characters, so a code must lie between kBaud4800 and kBaud38400
// inclusive to count as a baud code.
bool IsBaudCode(char c) { return c >= kBaud4800 && c <= kBaud38400; }
bool IsParityCode(char c) { return c >= kParityNone && c <= kParityOdd; }
bool IsDataBitsCode(char c) { return c == kDataBits7 || c == kDataBits8; }

// An unknown code gives 0 rather than a rate.
uint32_t BaudRateOfCode(char baudCode) {
  switch (baudCode) {
    case kBaud4800: return 4800;
    case kBaud9600: return 9600;
    case kBaud19200: return 19200;
    case kBaud38400: return 38400;
    default: return 0;
  }
}

std::array<uint8_t, kMessageBytes> DisplaySettings::FilledMessage(uint8_t fill) {
  std::array<uint8_t, kMessageBytes> message;
  message.fill(fill);
  return message;
}

// Only the first problem found is returned, checked in order: text lengths, then settings, then
// factory settings.
std::string ValidateState(const DisplayState& state) {
  if (state.firmwareText.size() > kFirmwareTextMaxBytes) {
    return "firmwareText must be at most " + std::to_string(kFirmwareTextMaxBytes) + " bytes";
  }
  if (state.bootIdentityText.size() > kBootIdentityMaxBytes) {
    return "bootIdentityText must be at most " + std::to_string(kBootIdentityMaxBytes) + " bytes";
  }
  if (std::string error = ValidateSettings(state.settings, kKeySettings); !error.empty()) return error;
  return ValidateSettings(state.factory, kKeyFactory);
}

bool LoadStateFile(const std::string& path, DisplayState& state, std::string& error) {
  // The size limit keeps an oversized file from being read whole into memory.
  const WholeFile file = ReadWholeFile(path, kMaxStateFileBytes);
  if (file.error != WholeFileError::kNone) {
    error = "cannot read the display state file: " + file.why;
    return false;
  }
  // Parsing goes into a copy, so a malformed or invalid file leaves the caller's state untouched,
  // and keys absent from the file keep the caller's values.
  DisplayState loaded = state;
  try {
    StateFromJson(json::parse(file.bytes), loaded);
  } catch (const std::exception& e) {
    error = "the display state file " + path + " is malformed (" + e.what() +
            "); fix or delete it";
    return false;
  }
  // Validation follows a successful parse because the parser accepts codes outside their ranges.
  if (std::string problem = ValidateState(loaded); !problem.empty()) {
    error = "the display state file " + path + " is malformed (" + problem + "); fix or delete it";
    return false;
  }
  state = loaded;
  return true;
}

bool SaveStateFile(const std::string& path, const DisplayState& state, std::string& error) {
  // Indent by 2 without escaping to ASCII; error_handler_t::replace writes invalid UTF-8 in the
  // texts as U+FFFD instead of making dump throw.
  const std::string text =
      StateToJson(state).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  std::string why;
  // On failure the helper's reason is passed on inside the message, and false is returned.
  if (!WriteFileAtomically(path, text, &why)) {
    error = "cannot save the display state to " + path + " (" + why + "); the old file is kept";
    return false;
  }
  return true;
}

}  // namespace vfd::sim
