// The link port: the operations that the display link performs on an open serial line,
// addressed by handle. PosixLinkPort is the real one (termios); tests that need what a
// pseudo-terminal cannot carry (parity, data bits) supply a fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vfd {

// A link handle names one open line; -1 stands for "no link" everywhere. A handle is never
// given out again after its line was closed, so a stale copy can never reach another line.
using LinkHandle = int;
inline constexpr LinkHandle kInvalidLink = -1;

// The five serial time-outs, in milliseconds, with the classic meaning:
// a read of n bytes ends when n bytes arrived, when readMultiplierMs * n + readConstantMs
// passed, or when the gap between two bytes exceeded readIntervalMs (0 = no interval limit).
// A write ends when all bytes left or writeMultiplierMs * n + writeConstantMs passed.
struct SerialTimeouts {
  uint32_t readIntervalMs = 0;
  uint32_t readMultiplierMs = 0;
  uint32_t readConstantMs = 0;
  uint32_t writeMultiplierMs = 0;
  uint32_t writeConstantMs = 0;
};

// Purge flags; any combination.
enum PurgeFlag : unsigned {
  kPurgeTxAbort = 1u << 0,
  kPurgeRxAbort = 1u << 1,
  kPurgeTxClear = 1u << 2,
  kPurgeRxClear = 1u << 3,
  kPurgeReceive = kPurgeRxAbort | kPurgeRxClear,
  kPurgeAll = kPurgeTxAbort | kPurgeRxAbort | kPurgeTxClear | kPurgeRxClear,
};

// Why an open failed; the text names the port and what to do.
enum class OpenError { kNone, kNoSuchPort, kBusy, kPermissionDenied, kNotSerial, kOther };
struct OpenFailure {
  OpenError error = OpenError::kNone;
  std::string message;
};

class LinkPort {
 public:
  virtual ~LinkPort() = default;

  // The serial ports of the machine, in a stable order (never opens a port).
  virtual std::vector<std::string> ListPorts() = 0;

  // Opens "/dev/" + name for exclusive reading and writing. Returns kInvalidLink on failure
  // and, when why is given, what went wrong.
  virtual LinkHandle Open(const std::string& name, OpenFailure* why = nullptr) = 0;
  virtual bool SetTimeouts(LinkHandle h, const SerialTimeouts& t) = 0;
  // Applies a settings text "baud,parity,data,stop" (for instance "9600,n,8,1").
  // False when the text cannot be parsed or the line refuses it.
  virtual bool ApplySettings(LinkHandle h, std::string_view settingsText) = 0;
  virtual bool Purge(LinkHandle h, unsigned flags) = 0;
  virtual bool RaiseDtr(LinkHandle h) = 0;
  // Both return the count transferred before the time-outs ended the call. capMs >= 0
  // additionally bounds the whole call (the firmware traffic's per-call time-out). A whole
  // Write returns once the bytes have left the line, not when the driver took them: every
  // pause the display needs after a frame is then quiet time on the wire.
  virtual size_t Write(LinkHandle h, const uint8_t* data, size_t n, int capMs = -1) = 0;
  virtual size_t Read(LinkHandle h, uint8_t* buffer, size_t n, int capMs = -1) = 0;
  // Waits for an answer of n bytes: ends only when n bytes arrived or waitMs ran out. The
  // line's time-outs and the gaps between bytes do not end it, so an answer that starts late
  // or arrives in pieces is read whole. Returns the count read.
  virtual size_t ReadWithin(LinkHandle h, uint8_t* buffer, size_t n, int waitMs) = 0;
  virtual void Close(LinkHandle h) = 0;
};

}  // namespace vfd
