#include "device/serial_port.h"

#include <algorithm>
#include <array>

#include "platform/debug_trace.h"

namespace vfd {
namespace {

// The boot loader's line, and the programming traffic's generous time-outs.
constexpr const char* kProgrammingSettingsText = "115200,n,8,1";
constexpr SerialTimeouts kProgrammingTimeouts{3000, 1000, 1000, 1000, 1000};
constexpr int kTransferCapMs = 2000;
constexpr int kDrainWaitMs = 60;
constexpr size_t kDrainBytes = 100;

// Programming frames go out in pieces of 8; the display answers one go-ahead byte after
// every piece but the last. The first piece is the command header.
constexpr size_t kPieceBytes = 8;
constexpr size_t kHeaderBytes = 8;

}  // namespace

bool SerialPort::Attach(LinkHandle handle) {
  handle_ = handle;
  isOpen_ = true;
  return true;
}

bool SerialPort::Open() {
  if (!isOpen_) {
    OpenFailure why;
    handle_ = port_.Open(portName_, &why);
    if (handle_ == kInvalidLink) {
      DebugTrace("Open %s: %s", portName_.c_str(), why.message.c_str());
      return false;
    }
  }
  // An attached handle is used as it is; an invalid one fails here (Close first, then Open).
  if (handle_ == kInvalidLink) return false;

  if (!port_.Purge(handle_, kPurgeAll) || !port_.SetTimeouts(handle_, kProgrammingTimeouts))
    return Abandon();
  if (!port_.ApplySettings(handle_, kProgrammingSettingsText)) {
    DebugTrace("Com Port Open Fail!!");
    return Abandon();
  }
  if (!port_.Purge(handle_, kPurgeAll) || !port_.RaiseDtr(handle_)) return Abandon();
  isOpen_ = true;
  return true;
}

bool SerialPort::Abandon() {
  port_.Close(handle_);
  handle_ = kInvalidLink;
  isOpen_ = false;
  return false;
}

void SerialPort::Close() {
  if (isOpen_ && handle_ != kInvalidLink) port_.Close(handle_);
  handle_ = kInvalidLink;
  isOpen_ = false;
}

std::vector<std::string> SerialPort::EnumeratePorts() { return port_.ListPorts(); }

bool SerialPort::Write(const uint8_t* data, size_t n) {
  if (!isOpen_) return false;
  return port_.Write(handle_, data, n, kTransferCapMs) == n;
}

bool SerialPort::Read(uint8_t* buffer, size_t n, size_t* count) {
  *count = 0;
  if (!isOpen_) return false;
  *count = port_.Read(handle_, buffer, n, kTransferCapMs);
  return *count == n;
}

bool SerialPort::Drain() {
  if (!isOpen_) return false;
  std::array<uint8_t, kDrainBytes> discarded;
  port_.Read(handle_, discarded.data(), discarded.size(), kDrainWaitMs);
  return true;
}

bool SerialPort::SendInPieces(const uint8_t* data, size_t n, size_t* count) {
  *count = 0;
  if (!isOpen_ || n < kHeaderBytes) return false;
  Drain();
  while (*count < n) {
    if (*count != 0) {
      uint8_t goAhead = 0;
      size_t got = 0;
      if (!Read(&goAhead, 1, &got)) return false;
    }
    const size_t piece = std::min(n - *count, kPieceBytes);
    if (!Write(data + *count, piece)) return false;
    *count += piece;
  }
  *count -= kHeaderBytes;
  return true;
}

bool SerialPort::Transact(const uint8_t* command, size_t commandLength, size_t* count,
                          size_t replyLength, uint8_t* reply) {
  *count = 0;
  if (!Write(command, commandLength)) return false;
  size_t got = 0;
  if (!Read(reply, replyLength, &got)) return false;
  *count = replyLength;
  return true;
}

}  // namespace vfd
