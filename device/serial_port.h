// The port object that carries the firmware programming traffic: its own handle at a fixed
// 115200 bits per second, and a per-call time-out on every transfer. It also mirrors the
// window's current link handle (Attach), so that a later Close acts on that handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/link_port.h"

namespace vfd {

class SerialPort {
 public:
  explicit SerialPort(LinkPort& port) : port_(port) {}
  virtual ~SerialPort() = default;  // closes nothing: the handle may be the window's link

  void SetPortName(const std::string& name) { portName_ = name; }
  const std::string& PortName() const { return portName_; }
  bool IsOpen() const { return isOpen_; }
  LinkHandle Handle() const { return handle_; }

  bool Attach(LinkHandle handle);
  bool Open();
  void Close();
  std::vector<std::string> EnumeratePorts();

  bool Write(const uint8_t* data, size_t n);
  bool Read(uint8_t* buffer, size_t n, size_t* count);
  bool Drain();
  bool SendInPieces(const uint8_t* data, size_t n, size_t* count);
  bool Transact(const uint8_t* command, size_t commandLength, size_t* count,
                size_t replyLength, uint8_t* reply);

 private:
  // Closes the handle that Open was setting up, whether opened or attached; returns false.
  bool Abandon();

  LinkPort& port_;
  LinkHandle handle_ = kInvalidLink;
  std::string portName_;
  bool isOpen_ = false;
};

}  // namespace vfd
