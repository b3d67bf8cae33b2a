// The real link port: each handle names one open SerialLine. Handles are counted up, never
// reused: Linux reuses descriptor numbers, so a handle kept past its Close must not reach the
// line that got the same descriptor later.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/link_port.h"
#include "platform/serial_line.h"

namespace vfd {

class PosixLinkPort : public LinkPort {
 public:
  PosixLinkPort() = default;
  ~PosixLinkPort() override = default;  // closes every line still open
  PosixLinkPort(const PosixLinkPort&) = delete;
  PosixLinkPort& operator=(const PosixLinkPort&) = delete;

  std::vector<std::string> ListPorts() override;
  LinkHandle Open(const std::string& name, OpenFailure* why = nullptr) override;
  bool SetTimeouts(LinkHandle h, const SerialTimeouts& t) override;
  bool ApplySettings(LinkHandle h, std::string_view settingsText) override;
  bool Purge(LinkHandle h, unsigned flags) override;
  bool RaiseDtr(LinkHandle h) override;
  size_t Write(LinkHandle h, const uint8_t* data, size_t n, int capMs = -1) override;
  size_t Read(LinkHandle h, uint8_t* buffer, size_t n, int capMs = -1) override;
  size_t ReadWithin(LinkHandle h, uint8_t* buffer, size_t n, int waitMs) override;
  void Close(LinkHandle h) override;

 private:
  // The line of a handle, or nullptr for a handle that is not open. Shared, so that a
  // transfer on the programming thread keeps its line alive if the handle is closed.
  std::shared_ptr<SerialLine> Find(LinkHandle h) const;

  mutable std::mutex mutex_;  // guards lines_ only; transfers run outside it
  std::map<LinkHandle, std::shared_ptr<SerialLine>> lines_;
  LinkHandle nextHandle_ = 1;
};

}  // namespace vfd
