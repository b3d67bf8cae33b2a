// One open serial line on a file descriptor: exclusive use, raw mode, low latency where the
// driver has it (platform/low_latency.h), line settings, the five time-outs reproduced with
// poll, purge, DTR and traced transfers.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/line_settings.h"
#include "platform/link_port.h"

namespace vfd {

class SerialLine {
 public:
  // Opens "/dev/" + name non-blocking for exclusive use (TIOCEXCL and a flock held while
  // the line is open) and puts it in raw mode. Returns nullptr on failure, with the reason
  // and a message naming the port and what to do in *why when given.
  static std::unique_ptr<SerialLine> Open(const std::string& name, OpenFailure* why = nullptr);

  ~SerialLine();  // clears the exclusive flag, releases the lock, closes
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  int fd() const { return fd_; }
  // A UNIX98 pseudo-terminal slave: it carries the baud rate, the odd-parity flag and the
  // stop bits (Linux keeps it at 8 data bits without parity bit), and it has no modem lines.
  bool IsPseudoTerminal() const { return pseudoTerminal_; }

  // Applies the settings; on a pseudo-terminal what it carries. A refusal, or a read-back
  // that differs from what was asked, is a failure.
  bool Apply(const LineSettings& settings);
  // Parses the text first; an unparsable text is a failure and changes nothing.
  bool ApplySettings(std::string_view settingsText);

  void SetTimeouts(const SerialTimeouts& timeouts) { timeouts_ = timeouts; }

  // Receive flags discard pending input, transmit flags discard unsent output. The abort
  // flags alone change nothing: no transfer ever outlives its call here.
  bool Purge(unsigned flags);
  // Raises DTR. A pseudo-terminal has no modem lines: there it succeeds without effect.
  bool RaiseDtr();

  // A read ends when n bytes arrived, when readMultiplierMs * n + readConstantMs ran out
  // (both 0: no total limit), or when the gap after a byte exceeded readIntervalMs
  // (0: no gap limit); the gap counts only once the first byte arrived. A write ends when
  // all bytes left or writeMultiplierMs * n + writeConstantMs ran out (both 0: no limit).
  // capMs >= 0 additionally bounds the whole call. Both return the count transferred
  // and trace it when wire tracing is on. A whole write returns once its bytes have left the
  // line (see WaitUntilSent), so that a pause after it is quiet time on the wire.
  size_t Write(const uint8_t* data, size_t n, int capMs = -1);
  size_t Read(uint8_t* buffer, size_t n, int capMs = -1);
  // Ends only when n bytes arrived or waitMs ran out (the time-outs above do not apply).
  size_t ReadWithin(uint8_t* buffer, size_t n, int waitMs);

 private:
  SerialLine(int fd, std::string name, bool pseudoTerminal);
  bool MakeRaw();
  // Blocks until n bytes written from start on have left the line: the driver's own account
  // (tcdrain), and no earlier than their character time after start, for drivers that report
  // drained while the bytes are still on their way (a pseudo-terminal, some USB adapters).
  void WaitUntilSent(std::chrono::steady_clock::time_point start, size_t n);
  // Reads until n bytes, the deadline, or (intervalMs != 0) a gap after a byte longer than it.
  size_t ReadUntil(uint8_t* buffer, size_t n, std::chrono::steady_clock::time_point end,
                   uint32_t intervalMs);

  int fd_;
  std::string name_;
  bool pseudoTerminal_;
  SerialTimeouts timeouts_;
  LineSettings settings_;  // the framing in force, for the character time
  std::optional<bool> formerLowLatency_;  // restored at close; none where the driver has none
};

}  // namespace vfd
