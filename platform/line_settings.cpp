/*
 * Turns the text "baud,parity,data,stop" into a LineSettings and works out line timing from it.
 * One table pairs each accepted baud rate with its termios speed code. SpeedOfBaud reads that
 * table from rate to code while parsing, and BaudOfSpeed reads it from code to rate for callers
 * that already hold a code. ParseLineSettings checks every field before it builds the result, so
 * it returns either a complete, range-checked value or nullopt. BitsPerCharacter and WireTime work
 * on any LineSettings and touch no descriptor.
 */
#include "platform/line_settings.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/split_fields.h"

namespace vfd {
namespace {

struct BaudCode {
  uint32_t baud;
  speed_t speed;
};

// Every rate termios names; a line cannot run at any other rate through cfsetspeed.
constexpr BaudCode kBaudCodes[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

constexpr size_t kFieldCount = 4;  // baud, parity, data bits, stop bits

// Digits only (no sign, no blanks inside), fitting in 32 bits.
std::optional<uint32_t> ParseUnsigned(std::string_view s) {
  // Testing the first character rejects "+8", "-8" and " 8" outright; "1.5" fails below, because
  // parsing stops at the '.'.
  if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
  uint32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<Parity> ParseParity(std::string_view s) {
  // Exactly one letter is allowed: "none" and "" are refused, as are the letters for mark and
  // space.
  if (s.size() != 1) return std::nullopt;
  switch (s.front()) {
    case 'n': case 'N': return Parity::kNone;
    case 'e': case 'E': return Parity::kEven;
    case 'o': case 'O': return Parity::kOdd;
    default: return std::nullopt;
  }
}

std::optional<speed_t> SpeedOfBaud(uint32_t baud) {
  for (const BaudCode& code : kBaudCodes)
    if (code.baud == baud) return code.speed;
  return std::nullopt;
}

}  // namespace

std::optional<LineSettings> ParseLineSettings(std::string_view text) {
  const std::vector<std::string_view> fields = SplitTrimmed(text, ',');
  // For instance "9600,n,8" or "9600,n,8,1,x" fails here.
  if (fields.size() != kFieldCount) return std::nullopt;
  const std::optional<uint32_t> baud = ParseUnsigned(fields[0]);
  // A number missing from kBaudCodes, such as 14400, leaves speed empty, and the check below then
  // fails.
  const std::optional<speed_t> speed = baud ? SpeedOfBaud(*baud) : std::nullopt;
  const std::optional<Parity> parity = ParseParity(fields[1]);
  const std::optional<uint32_t> dataBits = ParseUnsigned(fields[2]);
  const std::optional<uint32_t> stopBits = ParseUnsigned(fields[3]);
  if (!speed || !parity || !dataBits || !stopBits) return std::nullopt;
  // Example: "4800,E,7,2" passes with 7 data bits and 2 stop bits, while "9600,n,9,1" fails here.
  if (*dataBits < 5 || *dataBits > 8) return std::nullopt;
  if (*stopBits != 1 && *stopBits != 2) return std::nullopt;
  LineSettings settings;
  settings.baud = *baud;
  settings.speed = *speed;
  settings.parity = *parity;
  settings.dataBits = static_cast<int>(*dataBits);
  settings.stopBits = static_cast<int>(*stopBits);
  return settings;
}

std::optional<uint32_t> BaudOfSpeed(speed_t speed) {
  for (const BaudCode& code : kBaudCodes)
    if (code.speed == speed) return code.baud;
  return std::nullopt;
}

int BitsPerCharacter(const LineSettings& settings) {
  return 1 + settings.dataBits + (settings.parity == Parity::kNone ? 0 : 1) + settings.stopBits;
}

std::chrono::nanoseconds WireTime(const LineSettings& settings, size_t bytes) {
  constexpr uint64_t kNsPerSecond = 1'000'000'000;
  const uint64_t bits = static_cast<uint64_t>(BitsPerCharacter(settings)) * bytes;
  // A baud of 0 is taken as 1, so the divisions below never divide by zero.
  const uint64_t baud = std::max<uint32_t>(settings.baud, 1);
  // Whole seconds apart from the rest, so that bits * 10^9 cannot overflow on a long count.
  const uint64_t ns = bits / baud * kNsPerSecond + bits % baud * kNsPerSecond / baud;
  // Example at 115200 and 8,N,1: 1000 bytes are 10000 bits. 10000 / 115200 is 0 whole seconds, and
  // 10000 * 10^9 / 115200 gives 86805555 ns, where 1000 characters of a rounded 86805 ns would
  // give 86805000.
  return std::chrono::nanoseconds(static_cast<int64_t>(ns));
}

}  // namespace vfd
