// The real link port, adding up the wire time of what the program writes: each whole write's
// bytes at the line settings last applied. Every pause the display needs starts when the
// frame before it has left the line, so this time belongs to an exchange's floor.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/line_settings.h"
#include "platform/posix_link_port.h"

namespace vfd::bench {

class WireCountingPort final : public PosixLinkPort {
 public:
  // The wire time written since the last call.
  double TakeWireMs() {
    const double ms = std::chrono::duration<double, std::milli>(wire_).count();
    wire_ = {};
    return ms;
  }

  bool ApplySettings(LinkHandle h, std::string_view text) override {
    if (!PosixLinkPort::ApplySettings(h, text)) return false;
    settings_ = ParseLineSettings(text);
    return true;
  }
  size_t Write(LinkHandle h, const uint8_t* data, size_t n, int capMs) override {
    const size_t sent = PosixLinkPort::Write(h, data, n, capMs);
    if (sent == n && settings_) wire_ += WireTime(*settings_, n);
    return sent;
  }

 private:
  std::optional<LineSettings> settings_;
  std::chrono::nanoseconds wire_{};
};

}  // namespace vfd::bench
