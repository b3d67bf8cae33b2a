// SPDX-License-Identifier: GPL-3.0-or-later
// The port object that carries the firmware programming traffic: the link's line, switched to
// 115200 bits per second, with a per-call time-out on every transfer. It keeps no handle of
// its own: it asks the device link for the line at each transfer, so a line closed and
// reopened meanwhile is never addressed by an old number. The programming thread uses it on a
// line it borrowed (DeviceLink::Lend).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "device/device_link.h"

namespace vfd {

class SerialPort {
 public:
  explicit SerialPort(DeviceLink& link) : link_(link) {}

  void SetPortName(const std::string& name) { portName_ = name; }
  const std::string& PortName() const { return portName_; }
  bool IsOpen() const { return link_.IsOpen(); }
  LinkHandle Handle() const { return link_.Handle(); }  // the link's, at this moment

  // Opens PortName() on the link unless a line is open already, then sets the programming
  // line settings and time-outs, purges and raises DTR. On failure the line is closed and
  // *why (when given) says why the port could not be opened.
  bool Open(OpenFailure* why = nullptr);
  void Close() { link_.Close(); }
  std::vector<std::string> EnumeratePorts() { return link_.port.ListPorts(); }

  bool Write(const uint8_t* data, size_t n);
  bool Read(uint8_t* buffer, size_t n, size_t* count);
  bool Drain();
  // Sends n bytes (an 8-byte header, then data) in pieces of 8, reading the display's
  // go-ahead byte before each piece but the first. *count: the data bytes sent when all went
  // out, else every byte that went out before the transfer stopped.
  // kNotSent: no line, no header, or a write failed.
  enum class Pieces { kAllSent, kNotSent, kNoGoAhead };
  Pieces SendInPieces(const uint8_t* data, size_t n, size_t* count);
  bool Transact(const uint8_t* command, size_t commandLength, size_t* count,
                size_t replyLength, uint8_t* reply);

 private:
  DeviceLink& link_;
  std::string portName_;
};

}  // namespace vfd
