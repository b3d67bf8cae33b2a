// SPDX-License-Identifier: GPL-3.0-or-later
// The real serial layer with a port list of the test's own choosing (the simulated display's
// pty), so that tests never open the machine's serial ports, and a record of every line
// setting applied, in order: the order in which a probe tried them on the wire. The probes of
// a scan run at once, so the record is kept under a lock; read it once they have ended.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix_link_port.h"

namespace vfd::test {

class ListedPosixPort final : public LinkPort {
 public:
  std::vector<std::string> ports;    // what ListPorts answers
  std::vector<std::string> applied;  // every settings text applied, refused ones too

  std::vector<std::string> ListPorts() override { return ports; }
  LinkHandle Open(const std::string& name, OpenFailure* why) override {
    return real_.Open(name, why);
  }
  bool SetTimeouts(LinkHandle h, const SerialTimeouts& t) override {
    return real_.SetTimeouts(h, t);
  }
  bool ApplySettings(LinkHandle h, std::string_view text) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      applied.emplace_back(text);
    }
    return real_.ApplySettings(h, text);
  }
  bool Purge(LinkHandle h, unsigned flags) override { return real_.Purge(h, flags); }
  bool RaiseDtr(LinkHandle h) override { return real_.RaiseDtr(h); }
  size_t Write(LinkHandle h, const uint8_t* data, size_t n, int capMs) override {
    return real_.Write(h, data, n, capMs);
  }
  size_t Read(LinkHandle h, uint8_t* buffer, size_t n, int capMs) override {
    return real_.Read(h, buffer, n, capMs);
  }
  size_t ReadWithin(LinkHandle h, uint8_t* buffer, size_t n, int waitMs) override {
    return real_.ReadWithin(h, buffer, n, waitMs);
  }
  void Close(LinkHandle h) override { real_.Close(h); }

 private:
  std::mutex mutex_;
  PosixLinkPort real_;
};

}  // namespace vfd::test
