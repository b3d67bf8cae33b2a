// SPDX-License-Identifier: GPL-3.0-or-later
#include "pty_pair.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace vfd::testing {

PtyPair::PtyPair() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // grantpt and unlockpt must both succeed before the slave side can be opened; on failure name_
  // stays empty.
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    ADD_FAILURE() << "cannot make a pseudo-terminal";
    return;
  }
  const std::string path = ptsname(master_);
  // ptsname gives a path such as /dev/pts/3; dropping "/dev/" leaves "pts/3", the form the port
  // code takes.
  name_ = path.substr(std::string("/dev/").size());
  peer_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  EXPECT_GE(peer_, 0) << path;
  // The peer only keeps the tty alive: raw, so that nothing it sees is echoed back.
  termios t{};
  tcgetattr(peer_, &t);
  cfmakeraw(&t);
  tcsetattr(peer_, TCSANOW, &t);
}

PtyPair::~PtyPair() {
  if (peer_ >= 0) close(peer_);
  if (master_ >= 0) close(master_);
}

void PtyPair::Send(const std::vector<uint8_t>& bytes) {
  // A short write fails the test rather than leaving a frame half sent.
  ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::vector<uint8_t> PtyPair::Receive(size_t max, int waitMs) {
  std::vector<uint8_t> got(max);
  pollfd p{master_, POLLIN, 0};
  // A time-out or an error gives an empty result; a wait of 0 only checks what is there already.
  if (poll(&p, 1, waitMs) != 1) return {};
  const ssize_t n = read(master_, got.data(), max);
  // A failed read, or end of file after a hang-up, also gives an empty result.
  got.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return got;
}

bool PtyPair::WaitForInputAtPort(int waitMs) {
  pollfd p{peer_, POLLIN, 0};  // every slave descriptor shares the tty's input queue
  return poll(&p, 1, waitMs) == 1;
}

void PtyPair::HangUp() {
  close(master_);
  // Marked closed so the destructor does not close it a second time.
  master_ = -1;
}

termios PtyPair::PeerTermios() const {
  termios t{};
  EXPECT_EQ(tcgetattr(peer_, &t), 0);
  return t;
}

}  // namespace vfd::testing
