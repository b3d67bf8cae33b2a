// SPDX-License-Identifier: GPL-3.0-or-later
// A pseudo-terminal for the serial-layer tests: the master is the far end of the wire,
// and one slave descriptor stays open as a simulator's would, so the port named by
// name() (for instance "pts/3") lives while the code under test opens and closes it.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vfd::testing {

class PtyPair {
 public:
  PtyPair();  // fails the current test when no pty can be made
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& name() const { return name_; }  // below /dev
  int peer() const { return peer_; }

  // Puts bytes on the wire towards the port.
  void Send(const std::vector<uint8_t>& bytes);
  // What the port wrote, up to max bytes, waiting at most waitMs for the first.
  std::vector<uint8_t> Receive(size_t max, int waitMs);
  // Blocks until sent bytes are waiting at the port (or waitMs passed).
  bool WaitForInputAtPort(int waitMs);
  // Closes the far end, as when a simulator quits.
  void HangUp();
  // The line settings as the other side of the tty sees them.
  termios PeerTermios() const;

 private:
  int master_ = -1;
  int peer_ = -1;
  std::string name_;
};

}  // namespace vfd::testing
