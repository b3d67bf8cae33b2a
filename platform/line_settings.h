// The line settings text "baud,parity,data,stop" (for instance "9600,n,8,1" or
// "4800,N,7,1"), parsed into what termios needs. Pure: no descriptor is touched here.
#pragma once

#include <termios.h>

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

}  // namespace vfd
