#include "platform/serial_line.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>

#include "platform/debug_trace.h"
#include "platform/low_latency.h"
#include "platform/lock_holders.h"
#include "platform/port_name.h"
#include "platform/tty_drivers.h"

namespace vfd {
namespace {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
constexpr TimePoint kNever = TimePoint::max();

// UNIX98 pseudo-terminal slaves (/dev/pts/N) use these character-device majors.
constexpr unsigned kPtySlaveMajorFirst = 136;
constexpr unsigned kPtySlaveMajorLast = 143;

// The framing bits that a real port must read back exactly as they were asked for.
constexpr tcflag_t kFramingFlags = CSIZE | PARENB | PARODD | CSTOPB;

// Longest total time-out taken from the multipliers (about 49 days); beyond it the
// product of a multiplier and a huge count would overflow the clock.
constexpr uint64_t kMaxTotalTimeoutMs = std::numeric_limits<uint32_t>::max();

// ---- opening --------------------------------------------------------------------------

OpenFailure Failure(OpenError error, std::string message) { return {error, std::move(message)}; }

std::string PortAndPath(const std::string& name) {
  return "serial port " + name + " (" + DevicePathOf(name) + ")";
}

// The group that owns the device node, for the permission hint; empty when unknown.
std::string OwningGroup(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  group entry{};
  group* found = nullptr;
  char buffer[4096];
  if (getgrgid_r(st.st_gid, &entry, buffer, sizeof buffer, &found) != 0 || !found) return {};
  return found->gr_name;
}

OpenFailure PermissionFailure(const std::string& name) {
  const std::string group = OwningGroup(DevicePathOf(name));
  std::string what = "No permission to open " + PortAndPath(name) + ". ";
  if (group.empty() || group == "root")
    what += "Ask the administrator for read and write access to " + DevicePathOf(name) + ".";
  else
    what += "Add your user to the group '" + group + "' that owns it (sudo usermod -aG " + group +
            " $USER), then log in again.";
  return Failure(OpenError::kPermissionDenied, what);
}

// Names the program that holds the port where the kernel's list of locks tells it.
OpenFailure BusyFailure(const std::string& name) {
  std::string holders;
  for (const std::string& program : ProgramsLocking(DevicePathOf(name)))
    holders += (holders.empty() ? " (" : "; ") + program;
  if (!holders.empty()) holders += ")";
  return Failure(OpenError::kBusy, "The " + PortAndPath(name) + " is in use by another program" +
                                       holders + ". Close that program or pick another port, "
                                       "then try again.");
}

OpenFailure FailureOfErrno(const std::string& name, int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return PermissionFailure(name);
    case EBUSY:
    case EWOULDBLOCK:
      return BusyFailure(name);
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
    case EIO:  // a serial node with no hardware behind it
      return Failure(OpenError::kNoSuchPort,
                     "There is no " + PortAndPath(name) +
                         ". Check that the display's cable or USB adapter is plugged in, or "
                         "pick another port.");
    case ENOTTY:
      return Failure(OpenError::kNotSerial, DevicePathOf(name) +
                                                " is not a serial device. Pick a serial port "
                                                "such as ttyUSB0 or ttyS0.");
    default:
      return Failure(OpenError::kOther,
                     "Cannot open " + PortAndPath(name) + ": " + std::strerror(error) + ".");
  }
}

bool IsPseudoTerminalSlave(const struct stat& st) {
  const unsigned devMajor = major(st.st_rdev);
  return devMajor >= kPtySlaveMajorFirst && devMajor <= kPtySlaveMajorLast;
}

// ---- waiting --------------------------------------------------------------------------

TimePoint TotalDeadline(TimePoint start, uint32_t multiplierMs, uint32_t constantMs, size_t n) {
  if (multiplierMs == 0 && constantMs == 0) return kNever;
  const uint64_t count = std::min<uint64_t>(n, kMaxTotalTimeoutMs);
  const uint64_t totalMs = std::min(multiplierMs * count + constantMs, kMaxTotalTimeoutMs);
  return start + std::chrono::milliseconds(totalMs);
}

TimePoint CapDeadline(TimePoint start, int capMs) {
  return capMs < 0 ? kNever : start + std::chrono::milliseconds(capMs);
}

enum class Wait { kReady, kTimedOut, kBroken };

// Blocks until the descriptor is ready for events or the deadline passed.
Wait WaitFor(int fd, short events, TimePoint deadline) {
  while (true) {
    timespec left{};
    timespec* timeout = nullptr;
    if (deadline != kNever) {
      const auto remaining = deadline - Clock::now();
      if (remaining <= Clock::duration::zero()) return Wait::kTimedOut;
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(remaining).count();
      left.tv_sec = static_cast<time_t>(ns / 1000000000);
      left.tv_nsec = static_cast<long>(ns % 1000000000);
      timeout = &left;
    }
    pollfd p{fd, events, 0};
    const int r = ::ppoll(&p, 1, timeout, nullptr);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Wait::kBroken;
    if (r == 0) continue;  // the deadline check above ends the wait
    if (p.revents & events) return Wait::kReady;
    return Wait::kBroken;  // hang-up or error without data: waiting again would spin
  }
}

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Blocks until the monotonic clock (steady_clock's) reaches the time point.
void SleepUntil(TimePoint until) {
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch()).count();
  const timespec at{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

// ---- framing ----------------------------------------------------------------------------

tcflag_t Framing(const LineSettings& settings) {
  static constexpr tcflag_t kDataBitFlags[] = {CS5, CS6, CS7, CS8};
  tcflag_t flags = kDataBitFlags[settings.dataBits - 5];
  if (settings.parity != Parity::kNone) flags |= PARENB;
  if (settings.parity == Parity::kOdd) flags |= PARODD;
  if (settings.stopBits == 2) flags |= CSTOPB;
  return flags;
}

// Linux keeps a pty at 8 data bits without parity enable, but it carries the odd-parity flag
// and the stop bits. Asking for exactly that: a request that a pty would change (7 data bits,
// parity enable) fails with EINVAL when nothing else in it changes.
tcflag_t PseudoTerminalFraming(const LineSettings& settings) {
  return (Framing(settings) & (PARODD | CSTOPB)) | CS8;
}

}  // namespace

std::unique_ptr<SerialLine> SerialLine::Open(const std::string& name, OpenFailure* why) {
  auto fail = [why](OpenFailure failure) -> std::unique_ptr<SerialLine> {
    DebugTrace("Open port failed: %s", failure.message.c_str());
    if (why) *why = std::move(failure);
    return nullptr;
  };
  if (!IsSafePortName(name))
    return fail(Failure(OpenError::kNoSuchPort,
                        "'" + name + "' is not a serial port name. Give the device name below "
                                     "/dev, such as ttyUSB0 or pts/4."));

  // Opening acts on some devices (a watchdog starts counting down): a node that is not a
  // serial line is refused by its numbers before it is ever opened.
  const std::string path = DevicePathOf(name);
  struct stat node {};
  if (::stat(path.c_str(), &node) != 0) return fail(FailureOfErrno(name, errno));
  if (!S_ISCHR(node.st_mode)) return fail(FailureOfErrno(name, ENOTTY));
  switch (CheckSerialNode(node.st_rdev)) {
    case NodeCheck::kSerialLine:
      break;
    case NodeCheck::kNotSerialLine:
      return fail(FailureOfErrno(name, ENOTTY));
    case NodeCheck::kNoDriverTable:
      DebugTrace("%s unreadable: %s is taken for a serial line until it is open", kTtyDriversTable,
                 path.c_str());
      break;
  }

  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(FailureOfErrno(name, errno));

  // The same node as checked (nothing swapped in meanwhile), and a terminal.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || st.st_rdev != node.st_rdev ||
      !::isatty(fd)) {
    ::close(fd);
    return fail(FailureOfErrno(name, ENOTTY));
  }
  // The lock keeps out every program that asks for it; TIOCEXCL refuses other opens of
  // the tty outright (except by the superuser).
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    const int error = errno;
    ::close(fd);
    return fail(FailureOfErrno(name, error));
  }
  std::unique_ptr<SerialLine> line(new SerialLine(fd, name, IsPseudoTerminalSlave(st)));
  line->formerLowLatency_ = SetLowLatency(fd, true);
  if (!line->MakeRaw()) {
    const int error = errno;
    return fail(Failure(OpenError::kOther, "Cannot switch " + PortAndPath(name) +
                                               " to raw mode: " + std::strerror(error) + "."));
  }
  return line;
}

SerialLine::SerialLine(int fd, std::string name, bool pseudoTerminal)
    : fd_(fd), name_(std::move(name)), pseudoTerminal_(pseudoTerminal) {}

SerialLine::~SerialLine() {
  // Where another descriptor keeps the tty alive (a simulator's on a pty) the exclusive
  // flag would outlive this close and refuse our own next open.
  ::ioctl(fd_, TIOCNXCL);
  if (formerLowLatency_) SetLowLatency(fd_, *formerLowLatency_);
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

bool SerialLine::MakeRaw() {
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) return false;
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~CRTSCTS;
  t.c_iflag &= ~(IXOFF | IXANY);
  // The descriptor is non-blocking and poll does the waiting; with VMIN 1 an empty read
  // reports EAGAIN, and a read of 0 bytes means the line hung up.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) return false;
  // Raw mode is 8 data bits without parity; the rate is the one the line had.
  if (const std::optional<uint32_t> baud = BaudOfSpeed(::cfgetospeed(&t))) {
    settings_.baud = *baud;
    settings_.speed = ::cfgetospeed(&t);
  }
  settings_.parity = Parity::kNone;
  settings_.dataBits = 8;
  settings_.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
  return true;
}

bool SerialLine::ApplySettings(std::string_view settingsText) {
  const std::optional<LineSettings> settings = ParseLineSettings(settingsText);
  if (!settings) {
    DebugTrace("%s: unreadable line settings '%.*s'", name_.c_str(),
               static_cast<int>(settingsText.size()), settingsText.data());
    return false;
  }
  return Apply(*settings);
}

bool SerialLine::Apply(const LineSettings& settings) {
  termios wanted{};
  if (::tcgetattr(fd_, &wanted) != 0) {
    LogFailure(("Read line settings of " + name_).c_str());
    return false;
  }
  ::cfsetispeed(&wanted, settings.speed);
  ::cfsetospeed(&wanted, settings.speed);
  wanted.c_cflag &= ~kFramingFlags;
  wanted.c_cflag |= pseudoTerminal_ ? PseudoTerminalFraming(settings) : Framing(settings);
  if (pseudoTerminal_ && (settings.parity != Parity::kNone || settings.dataBits != 8))
    DebugTrace("%s is a pseudo-terminal: applied %u baud%s; it keeps 8 data bits, no parity bit",
               name_.c_str(), static_cast<unsigned>(settings.baud),
               settings.parity == Parity::kOdd ? " and the odd-parity flag" : "");
  if (::tcsetattr(fd_, TCSANOW, &wanted) != 0) {
    LogFailure(("Apply line settings to " + name_).c_str());
    return false;
  }
  // tcsetattr succeeds when any part of the change took; the read-back tells the rest.
  termios actual{};
  if (::tcgetattr(fd_, &actual) != 0 || ::cfgetospeed(&actual) != settings.speed ||
      ::cfgetispeed(&actual) != settings.speed ||
      (actual.c_cflag & kFramingFlags) != (wanted.c_cflag & kFramingFlags)) {
    DebugTrace("%s refused line settings %u,%d data bits", name_.c_str(),
               static_cast<unsigned>(settings.baud), settings.dataBits);
    return false;
  }
  settings_ = settings;
  return true;
}

bool SerialLine::Purge(unsigned flags) {
  const bool input = (flags & kPurgeRxClear) != 0;
  const bool output = (flags & kPurgeTxClear) != 0;
  if (!input && !output) return true;
  const int queue = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
  if (::tcflush(fd_, queue) == 0) return true;
  LogFailure(("Purge " + name_).c_str());
  return false;
}

bool SerialLine::RaiseDtr() {
  if (pseudoTerminal_) return true;
  int bits = TIOCM_DTR;
  if (::ioctl(fd_, TIOCMBIS, &bits) == 0) return true;
  LogFailure(("Raise DTR on " + name_).c_str());
  return false;
}

size_t SerialLine::Write(const uint8_t* data, size_t n, int capMs) {
  const TimePoint start = Clock::now();
  const TimePoint end = std::min(
      TotalDeadline(start, timeouts_.writeMultiplierMs, timeouts_.writeConstantMs, n),
      CapDeadline(start, capMs));
  size_t sent = 0;
  while (sent < n) {
    const ssize_t r = ::write(fd_, data + sent, n - sent);
    if (r > 0) {
      sent += static_cast<size_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r == 0 || !WouldBlock(errno)) {
      LogFailure(("Write to " + name_).c_str());
      break;
    }
    if (WaitFor(fd_, POLLOUT, end) != Wait::kReady) break;
  }
  // A frame cut short by its time-out has failed: no pause follows it, and the call keeps to
  // its time-out.
  if (sent == n) WaitUntilSent(start, sent);
  TraceWire(name_, true, data, sent);
  return sent;
}

void SerialLine::WaitUntilSent(TimePoint start, size_t n) {
  // With neither hardware nor software flow control (raw mode) the output cannot be held up,
  // so the drain ends within the bytes' own time on the wire.
  while (::tcdrain(fd_) != 0) {
    if (errno != EINTR) {
      LogFailure(("Drain " + name_).c_str());
      break;
    }
  }
  SleepUntil(start + WireTime(settings_, n));
}

size_t SerialLine::Read(uint8_t* buffer, size_t n, int capMs) {
  const TimePoint start = Clock::now();
  const TimePoint end =
      std::min(TotalDeadline(start, timeouts_.readMultiplierMs, timeouts_.readConstantMs, n),
               CapDeadline(start, capMs));
  return ReadUntil(buffer, n, end, timeouts_.readIntervalMs);
}

size_t SerialLine::ReadWithin(uint8_t* buffer, size_t n, int waitMs) {
  return ReadUntil(buffer, n, CapDeadline(Clock::now(), std::max(waitMs, 0)), 0);
}

size_t SerialLine::ReadUntil(uint8_t* buffer, size_t n, TimePoint end, uint32_t intervalMs) {
  TimePoint gapEnd = kNever;  // the interval limit starts with the first byte
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd_, buffer + got, n - got);
    if (r > 0) {
      got += static_cast<size_t>(r);
      if (intervalMs != 0) gapEnd = Clock::now() + std::chrono::milliseconds(intervalMs);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r == 0 || !WouldBlock(errno)) {  // hang-up or error: nothing more will come
      LogFailure(("Read from " + name_).c_str());
      break;
    }
    if (WaitFor(fd_, POLLIN, std::min(end, gapEnd)) != Wait::kReady) break;
  }
  TraceWire(name_, false, buffer, got);
  return got;
}

}  // namespace vfd
