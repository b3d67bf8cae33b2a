// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_link_port.h"

#include "platform/port_list.h"

namespace vfd {

std::vector<std::string> PosixLinkPort::ListPorts() { return ListSerialPorts(); }

LinkHandle PosixLinkPort::Open(const std::string& name, OpenFailure* why) {
  // The line is opened before the lock is taken, so a slow open does not hold up lookups of other
  // handles.
  std::shared_ptr<SerialLine> line = SerialLine::Open(name, why);
  if (!line) return kInvalidLink;
  std::lock_guard<std::mutex> lock(mutex_);
  // Each successful open takes the next number; Close only erases the map entry, so a number is
  // never handed out twice.
  const LinkHandle h = nextHandle_++;
  lines_[h] = std::move(line);
  return h;
}

bool PosixLinkPort::SetTimeouts(LinkHandle h, const SerialTimeouts& t) {
  // Each call takes its own shared copy of the line, so the transfer runs without the mutex and
  // still works if Close removes the handle meanwhile; an unknown handle gives false or 0.
  const std::shared_ptr<SerialLine> line = Find(h);
  if (!line) return false;
  line->SetTimeouts(t);
  return true;
}

bool PosixLinkPort::ApplySettings(LinkHandle h, std::string_view settingsText) {
  const std::shared_ptr<SerialLine> line = Find(h);
  return line && line->ApplySettings(settingsText);
}

bool PosixLinkPort::Purge(LinkHandle h, unsigned flags) {
  const std::shared_ptr<SerialLine> line = Find(h);
  return line && line->Purge(flags);
}

bool PosixLinkPort::RaiseDtr(LinkHandle h) {
  const std::shared_ptr<SerialLine> line = Find(h);
  return line && line->RaiseDtr();
}

size_t PosixLinkPort::Write(LinkHandle h, const uint8_t* data, size_t n, int capMs) {
  const std::shared_ptr<SerialLine> line = Find(h);
  return line ? line->Write(data, n, capMs) : 0;
}

size_t PosixLinkPort::Read(LinkHandle h, uint8_t* buffer, size_t n, int capMs) {
  const std::shared_ptr<SerialLine> line = Find(h);
  return line ? line->Read(buffer, n, capMs) : 0;
}

size_t PosixLinkPort::ReadWithin(LinkHandle h, uint8_t* buffer, size_t n, int waitMs) {
  const std::shared_ptr<SerialLine> line = Find(h);
  return line ? line->ReadWithin(buffer, n, waitMs) : 0;
}

void PosixLinkPort::Close(LinkHandle h) {
  std::shared_ptr<SerialLine> line;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = lines_.find(h);
    // A second Close of the same handle finds nothing and returns at once.
    if (it == lines_.end()) return;
    line = std::move(it->second);
    lines_.erase(it);
  }
  // The line closes here, outside the lock, unless a transfer still holds it.
}

std::shared_ptr<SerialLine> PosixLinkPort::Find(LinkHandle h) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = lines_.find(h);
  // A copy of the shared pointer is returned, so the caller holds a reference until its call ends.
  return it == lines_.end() ? nullptr : it->second;
}

}  // namespace vfd
