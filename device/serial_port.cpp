// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/serial_port.h"

#include <algorithm>
#include <array>
#include <span>

#include "device/exchange.h"
#include "firmware/boot_loader_line.h"
#include "platform/debug_trace.h"

namespace vfd {
namespace {

// Upper bound, in milliseconds, on each Write, Read and go-ahead wait.
constexpr int kTransferCapMs = 2000;
constexpr int kDrainWaitMs = 60;
// Drain discards at most this many bytes per call; anything beyond them stays in the input.
constexpr size_t kDrainBytes = 100;

// Programming frames go out in pieces of 8; the display answers one go-ahead byte after
// every piece but the last. The first piece is the command header.
constexpr size_t kPieceBytes = 8;
constexpr size_t kHeaderBytes = 8;

}  // namespace

bool SerialPort::Open(OpenFailure* why) {
  if (!link_.IsOpen()) {
    OpenFailure failure;
    if (!link_.Open(portName_, &failure)) {
      DebugTrace("Open %s: %s", portName_.c_str(), failure.message.c_str());
      if (why) *why = std::move(failure);
      return false;
    }
  }
  LinkPort& port = link_.port;
  const LinkHandle h = link_.Handle();
  // Runs on a link that was already open too: purge, boot-loader time-outs and line settings,
  // purge again, then DTR. Any step that fails closes the link.
  bool ready = port.Purge(h, kPurgeAll) && port.SetTimeouts(h, kBootLoaderTimeouts);
  if (ready && !port.ApplySettings(h, kBootLoaderLineText)) {
    DebugTrace("Com Port Open Fail!!");
    ready = false;
  }
  ready = ready && port.Purge(h, kPurgeAll) && port.RaiseDtr(h);
  if (!ready) link_.Close();
  return ready;
}

bool SerialPort::Write(const uint8_t* data, size_t n) {
  const LinkHandle h = link_.Handle();
  // False as soon as fewer than n bytes leave within the cap.
  return h != kInvalidLink && link_.port.Write(h, data, n, kTransferCapMs) == n;
}

bool SerialPort::Read(uint8_t* buffer, size_t n, size_t* count) {
  *count = 0;
  const LinkHandle h = link_.Handle();
  if (h == kInvalidLink) return false;
  *count = link_.port.Read(h, buffer, n, kTransferCapMs);
  // count keeps the bytes actually read even when the call returns false.
  return *count == n;
}

bool SerialPort::Drain() {
  const LinkHandle h = link_.Handle();
  if (h == kInvalidLink) return false;
  std::array<uint8_t, kDrainBytes> discarded;
  // The read's result is ignored: true only says the handle was valid.
  link_.port.Read(h, discarded.data(), discarded.size(), kDrainWaitMs);
  return true;
}

SerialPort::Pieces SerialPort::SendInPieces(const uint8_t* data, size_t n, size_t* count) {
  *count = 0;
  // Anything shorter than the command header is refused before a byte is sent.
  if (!IsOpen() || n < kHeaderBytes) return Pieces::kNotSent;
  Drain();
  while (*count < n) {
    // Every piece after the first waits for the display's go-ahead byte.
    if (*count != 0) {
      std::array<uint8_t, 1> goAhead{};
      if (!ReadMore(link_, goAhead, kTransferCapMs).Complete()) return Pieces::kNoGoAhead;
    }
    const size_t piece = std::min(n - *count, kPieceBytes);
    if (!Send(link_, std::span(data + *count, piece))) return Pieces::kNotSent;
    *count += piece;
  }
  *count -= kHeaderBytes;
  return Pieces::kAllSent;
}

// No purge before the header: the boot loader's requests keep the input as it is (only a
// program request drains it first).
bool SerialPort::Transact(const uint8_t* command, size_t commandLength, size_t* count,
                          size_t replyLength, uint8_t* reply) {
  *count = 0;
  // count stays 0 unless the whole reply arrives.
  if (!Send(link_, std::span(command, commandLength))) return false;
  if (!ReadMore(link_, std::span(reply, replyLength), kTransferCapMs).Complete()) return false;
  *count = replyLength;
  return true;
}

}  // namespace vfd
