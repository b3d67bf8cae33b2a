#include "sim/display_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace vfd::sim {

namespace {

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

// A code is kept as a one-character string ("1"), the way the display sends it.
json CodeToJson(char code) { return std::string(1, code); }

char CodeFromJson(const json& value, const char* key) {
  const std::string text = value.get<std::string>();
  if (text.size() != 1) throw std::runtime_error(std::string(key) + " must be one character");
  return text[0];
}

// Whole numbers only: converting a fraction or a huge number to int would cut it (or, for a
// huge floating-point value, be undefined) instead of refusing it.
uint8_t ByteFromJson(const json& value, const char* key) {
  const bool isByte = value.is_number_unsigned() && value.get<uint64_t>() <= 255;
  if (!isByte) throw std::runtime_error(std::string(key) + " must be a whole number 0 to 255");
  return static_cast<uint8_t>(value.get<uint64_t>());
}

// The message is kept as text when every byte is printable ASCII, else as 20 byte values.
json MessageToJson(const std::array<uint8_t, kMessageBytes>& message) {
  const bool printable = std::all_of(message.begin(), message.end(),
                                     [](uint8_t b) { return b >= 0x20 && b <= 0x7E; });
  if (!printable) return message;
  return std::string(message.begin(), message.end());
}

// Text (padded with spaces to 20 bytes) or 20 byte values.
std::array<uint8_t, kMessageBytes> MessageFromJson(const json& value) {
  std::array<uint8_t, kMessageBytes> message = DisplaySettings::FilledMessage(' ');
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if (text.size() > kMessageBytes) throw std::runtime_error("message must be at most 20 bytes");
    std::copy(text.begin(), text.end(), message.begin());
    return message;
  }
  if (!value.is_array() || value.size() != kMessageBytes) {
    throw std::runtime_error("message must be a text or an array of 20 byte values");
  }
  for (size_t i = 0; i < kMessageBytes; ++i) message[i] = ByteFromJson(value[i], kKeyMessage);
  return message;
}

json SettingsToJson(const DisplaySettings& s) {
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

json StateToJson(const DisplayState& state) {
  return json{{kKeyVariant, state.variant},
              {kKeyFirmwareText, state.firmwareText},
              {kKeyBootIdentityText, state.bootIdentityText},
              {kKeySettings, SettingsToJson(state.settings)},
              {kKeyFactory, SettingsToJson(state.factory)},
              {kKeyBootMode, state.bootMode},
              {kKeyLogo, LogoPagesToHex(state.logo)}};
}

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
  if (j.contains(kKeyLogo)) {
    std::string error;
    if (!LogoPagesFromHex(j[kKeyLogo].get<std::vector<std::string>>(), state.logo, error)) {
      throw std::runtime_error(error);
    }
  }
}

std::string ValidateSettings(const DisplaySettings& s, const char* which) {
  const std::string where = std::string(which) + ": ";
  if (!IsBaudCode(s.baudCode)) return where + "baudCode must be \"0\" to \"3\"";
  if (!IsParityCode(s.parityCode)) return where + "parityCode must be \"0\", \"1\" or \"2\"";
  if (!IsDataBitsCode(s.dataBitsCode)) return where + "dataBitsCode must be \"7\" or \"8\"";
  if (s.commandType < '0' || s.commandType > '7') return where + "commandType must be \"0\" to \"7\"";
  return {};
}

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

bool IsBaudCode(char c) { return c >= kBaud4800 && c <= kBaud38400; }
bool IsParityCode(char c) { return c >= kParityNone && c <= kParityOdd; }
bool IsDataBitsCode(char c) { return c == kDataBits7 || c == kDataBits8; }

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
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the display state file " + path + ": " + ErrnoText();
    return false;
  }
  DisplayState loaded = state;
  try {
    StateFromJson(json::parse(in), loaded);
  } catch (const std::exception& e) {
    error = "the display state file " + path + " is malformed (" + e.what() +
            "); fix or delete it";
    return false;
  }
  if (std::string problem = ValidateState(loaded); !problem.empty()) {
    error = "the display state file " + path + " is malformed (" + problem + "); fix or delete it";
    return false;
  }
  state = loaded;
  return true;
}

bool SaveStateFile(const std::string& path, const DisplayState& state, std::string& error) {
  const std::string text =
      StateToJson(state).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write the display state to " + temp + ": " + ErrnoText();
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool written = done == text.size() && ::fsync(fd) == 0;
  const std::string writeError = written ? std::string() : ErrnoText();
  ::close(fd);
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot save the display state to " + path + ": " +
            (written ? ErrnoText() : writeError) + "; the old file is kept";
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace vfd::sim
