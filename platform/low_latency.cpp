// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/low_latency.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace vfd {

// The flags are read first and written back only when the bit must change, so a line already in
// the wanted mode costs one ioctl.
std::optional<bool> SetLowLatency(int fd, bool on) {
  serial_struct serial{};
  if (::ioctl(fd, TIOCGSERIAL, &serial) != 0) return std::nullopt;
  const bool was = (serial.flags & ASYNC_LOW_LATENCY) != 0;
  if (was == on) return was;
  serial.flags = on ? (serial.flags | ASYNC_LOW_LATENCY) : (serial.flags & ~ASYNC_LOW_LATENCY);
  if (::ioctl(fd, TIOCSSERIAL, &serial) != 0) return std::nullopt;
  return was;
}

}  // namespace vfd
