// The real link port, adding up the wire time of what the program writes: each whole write's
// bytes at the line settings last applied. Every pause the display needs starts when the
// frame before it has left the line, so this time belongs to an exchange's floor.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/line_settings.h"
#include "platform/posix_link_port.h"

namespace vfd::bench {

class WireCountingPort final : public LinkPort {
 public:
  // The wire time written since the last call.
  double TakeWireMs() {
    const double ms = std::chrono::duration<double, std::milli>(wire_).count();
    wire_ = {};
    return ms;
  }

  std::vector<std::string> ListPorts() override { return real_.ListPorts(); }
  LinkHandle Open(const std::string& name, OpenFailure* why) override {
    return real_.Open(name, why);
  }
  bool SetTimeouts(LinkHandle h, const SerialTimeouts& t) override {
    return real_.SetTimeouts(h, t);
  }
  bool ApplySettings(LinkHandle h, std::string_view text) override {
    if (!real_.ApplySettings(h, text)) return false;
    settings_ = ParseLineSettings(text);
    return true;
  }
  bool Purge(LinkHandle h, unsigned flags) override { return real_.Purge(h, flags); }
  bool RaiseDtr(LinkHandle h) override { return real_.RaiseDtr(h); }
  size_t Write(LinkHandle h, const uint8_t* data, size_t n, int capMs) override {
    const size_t sent = real_.Write(h, data, n, capMs);
    if (sent == n && settings_) wire_ += WireTime(*settings_, n);
    return sent;
  }
  size_t Read(LinkHandle h, uint8_t* buffer, size_t n, int capMs) override {
    return real_.Read(h, buffer, n, capMs);
  }
  size_t ReadWithin(LinkHandle h, uint8_t* buffer, size_t n, int waitMs) override {
    return real_.ReadWithin(h, buffer, n, waitMs);
  }
  void Close(LinkHandle h) override { real_.Close(h); }

 private:
  PosixLinkPort real_;
  std::optional<LineSettings> settings_;
  std::chrono::nanoseconds wire_{};
};

}  // namespace vfd::bench
