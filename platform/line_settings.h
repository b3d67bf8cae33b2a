// The line settings text "baud,parity,data,stop" (for instance "9600,n,8,1" or
// "4800,N,7,1"), parsed into what termios needs. Pure: no descriptor is touched here.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vfd {

enum class Parity { kNone, kEven, kOdd };

struct LineSettings {
  uint32_t baud = 9600;
  speed_t speed = B9600;  // the termios code of baud
  Parity parity = Parity::kNone;
  int dataBits = 8;  // 5 to 8
  int stopBits = 1;  // 1 or 2
};

// Accepts exactly four comma-separated fields, each may be surrounded by blanks:
// a standard termios baud rate (50 to 4000000), the parity letter n, e or o in either case,
// 5 to 8 data bits and 1 or 2 stop bits. Anything else (a missing or extra field, a sign,
// an unknown rate, mark or space parity, 1.5 stop bits) yields nullopt.
std::optional<LineSettings> ParseLineSettings(std::string_view text);

// The baud rate of a termios speed code, or nullopt for a code outside the table.
std::optional<uint32_t> BaudOfSpeed(speed_t speed);

// Bits a character takes on the line: the start bit, the data bits, the parity bit when there
// is one, and the stop bits (10 at 8,N,1; 11 at 8,O,1).
int BitsPerCharacter(const LineSettings& settings);

// How long `bytes` characters take on the line, to the nanosecond: computed for the whole
// count at once, so that a character time that is not a whole number of nanoseconds (86805.6
// at 115200) does not drift over a long frame.
std::chrono::nanoseconds WireTime(const LineSettings& settings, size_t bytes);

}  // namespace vfd
