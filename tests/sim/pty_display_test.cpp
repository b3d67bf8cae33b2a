// SPDX-License-Identifier: GPL-3.0-or-later
// PtyDisplay on a real pseudo-terminal, with a plain termios host on the other side.
#include "sim/pty_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace vfd::sim {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

constexpr int kAnswerWaitMs = 2000;  // generous: sanitizer builds on a busy machine
constexpr int kSilenceWaitMs = 300;  // how long a display that should not answer is given

const Bytes kIdentityQuery = {0x02, 0xF5, 0x01, 0x00, 0x00};
const Bytes kEnterBoot = {0x18, 0xCB, 0x66, 0x72, 0x82};
const Bytes kBootSync = {0x40, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

speed_t SpeedOf(int baud) {
  switch (baud) {
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    default: return B115200;
  }
}

// The host's side: the pty slave opened and set up the way a serial program does it.
class HostPort {
 public:
  HostPort(const std::string& path, int baud) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0) SetBaud(baud);
  }
  ~HostPort() { Close(); }
  bool IsOpen() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  void SetBaud(int baud) {
    termios tio{};
    ASSERT_EQ(::tcgetattr(fd_, &tio), 0);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, SpeedOf(baud));
    ASSERT_EQ(::tcsetattr(fd_, TCSANOW, &tio), 0);
  }

  // The odd-parity flag is all of the parity that a pty carries.
  void SetOddParity(bool odd) {
    termios tio{};
    ASSERT_EQ(::tcgetattr(fd_, &tio), 0);
    tio.c_cflag = odd ? (tio.c_cflag | PARODD) : (tio.c_cflag & ~PARODD);
    ASSERT_EQ(::tcsetattr(fd_, TCSANOW, &tio), 0);
  }

  void Write(const Bytes& bytes) {
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Reads until `count` bytes came or the time ran out.
  Bytes Read(size_t count, int waitMs) {
    Bytes got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (got.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      uint8_t buffer[64];
      const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
      if (n <= 0) break;
      got.insert(got.end(), buffer, buffer + n);
    }
    return got;
  }

 private:
  int fd_ = -1;
};

DisplayState StateAt(char baudCode) {
  DisplayState s;
  s.firmwareText = "VFDSIM V3.01";
  s.settings.baudCode = baudCode;
  return s;
}

const Bytes kIdentityAnswer = Text("PN:VFDSIM V3.01");

class PtyDisplayTest : public ::testing::Test {
 protected:
  void StartDisplay(const DisplayState& state, PtyDisplayOptions options = {}) {
    display_ = std::make_unique<PtyDisplay>(state, options);
    std::string error;
    ASSERT_TRUE(display_->Start(&error)) << error;
    ASSERT_EQ(display_->PortName().rfind("pts/", 0), 0u) << display_->PortName();
  }
  std::unique_ptr<PtyDisplay> display_;
};

TEST_F(PtyDisplayTest, AnswersAtItsOwnBaud) {
  StartDisplay(StateAt(kBaud19200));
  HostPort host(display_->DevicePath(), 19200);
  ASSERT_TRUE(host.IsOpen());
  host.Write(kIdentityQuery);
  EXPECT_EQ(host.Read(kIdentityAnswer.size(), kAnswerWaitMs), kIdentityAnswer);
}

TEST_F(PtyDisplayTest, SilentAtAnotherBaudAndRecoversAtItsOwn) {
  StartDisplay(StateAt(kBaud19200));
  HostPort host(display_->DevicePath(), 9600);
  ASSERT_TRUE(host.IsOpen());
  host.Write(kIdentityQuery);
  ASSERT_TRUE(display_->WaitForDroppedBytes(kIdentityQuery.size(), 2000ms));
  EXPECT_TRUE(host.Read(1, kSilenceWaitMs).empty());
  // Half a frame at the wrong speed does not spoil the next one at the right speed.
  host.Write({0x02, 0xF5});
  ASSERT_TRUE(display_->WaitForDroppedBytes(kIdentityQuery.size() + 2, 2000ms));
  host.SetBaud(19200);
  host.Write(kIdentityQuery);
  EXPECT_EQ(host.Read(kIdentityAnswer.size(), kAnswerWaitMs), kIdentityAnswer);
}

// A display at odd parity hears only a host that set the odd-parity flag; one at no or even
// parity only a host that did not (a pty carries no more of the parity than the flag).
TEST_F(PtyDisplayTest, AnswersOnlyAHostWhoseOddParityMatchesItsOwn) {
  struct Case {
    char parityCode;
    bool hostOdd;
    bool answers;
  };
  const Case cases[] = {{kParityNone, false, true}, {kParityNone, true, false},
                        {kParityEven, false, true}, {kParityEven, true, false},
                        {kParityOdd, true, true},   {kParityOdd, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("display parity ") + c.parityCode + ", host odd " +
                 (c.hostOdd ? "yes" : "no"));
    DisplayState state = StateAt(kBaud9600);
    state.settings.parityCode = c.parityCode;
    StartDisplay(state);
    HostPort host(display_->DevicePath(), 9600);
    ASSERT_TRUE(host.IsOpen());
    host.SetOddParity(c.hostOdd);
    host.Write(kIdentityQuery);
    if (c.answers) {
      EXPECT_EQ(host.Read(kIdentityAnswer.size(), kAnswerWaitMs), kIdentityAnswer);
    } else {
      ASSERT_TRUE(display_->WaitForDroppedBytes(kIdentityQuery.size(), 2000ms));
      EXPECT_TRUE(host.Read(1, kSilenceWaitMs).empty());
    }
  }
}

TEST_F(PtyDisplayTest, SurvivesTheHostClosingAndReopening) {
  StartDisplay(StateAt(kBaud9600));
  for (int round = 0; round < 3; ++round) {
    HostPort host(display_->DevicePath(), 9600);
    ASSERT_TRUE(host.IsOpen()) << "round " << round;
    host.Write(kIdentityQuery);
    EXPECT_EQ(host.Read(kIdentityAnswer.size(), kAnswerWaitMs), kIdentityAnswer) << "round " << round;
  }
}

TEST_F(PtyDisplayTest, FollowsTheLineFrameToItsNewSpeed) {
  StartDisplay(StateAt(kBaud9600));
  HostPort host(display_->DevicePath(), 9600);
  host.Write({0x02, 0xF6, '8', '3', '0'});  // 38400,N,8
  ASSERT_TRUE(display_->WaitForEffect(Effect::kLineSettingsChanged, 2000ms));
  EXPECT_EQ(display_->Snapshot().settings.baudCode, kBaud38400);
  host.Write(kIdentityQuery);  // still at 9600: noise now
  // Taken off the line before the host changes speed, or it would count at 38400.
  ASSERT_TRUE(display_->WaitForDroppedBytes(kIdentityQuery.size(), 2000ms));
  EXPECT_TRUE(host.Read(1, kSilenceWaitMs).empty());
  host.SetBaud(38400);
  host.Write(kIdentityQuery);
  EXPECT_EQ(host.Read(kIdentityAnswer.size(), kAnswerWaitMs), kIdentityAnswer);
}

TEST_F(PtyDisplayTest, SevenDataBitsMaskWhatItSends) {
  DisplayState s = StateAt(kBaud4800);
  s.settings.dataBitsCode = kDataBits7;
  s.firmwareText = "\xD6\xC2";
  StartDisplay(s);
  HostPort host(display_->DevicePath(), 4800);
  host.Write(kIdentityQuery);
  EXPECT_EQ(host.Read(5, kAnswerWaitMs), Text("PN:VB"));
}

TEST_F(PtyDisplayTest, EntersTheBootLoaderAt115200) {
  StartDisplay(StateAt(kBaud38400));
  HostPort host(display_->DevicePath(), 38400);
  host.Write({0x02, 0xF6, '8', '1', '0'});  // 9600 8N1 first, as the program does
  ASSERT_TRUE(display_->WaitForEffect(Effect::kLineSettingsChanged, 2000ms));
  host.SetBaud(9600);
  host.Write(kEnterBoot);
  EXPECT_EQ(host.Read(1, kAnswerWaitMs), Bytes{0xAA});
  host.SetBaud(115200);
  host.Write(kBootSync);
  EXPECT_EQ(host.Read(1, kAnswerWaitMs), Bytes{0xAA});
  EXPECT_TRUE(display_->Snapshot().bootMode);
}

TEST_F(PtyDisplayTest, ModifyAndFaultsTakeEffectAtOnce) {
  StartDisplay(StateAt(kBaud9600));
  HostPort host(display_->DevicePath(), 9600);
  display_->Modify([](DisplayState& s) { s.firmwareText = "NEW 1.1"; });
  host.Write(kIdentityQuery);
  EXPECT_EQ(host.Read(10, kAnswerWaitMs), Text("PN:NEW 1.1"));
  display_->SetFaults({.silent = true});
  host.Write(kIdentityQuery);
  EXPECT_TRUE(host.Read(1, kSilenceWaitMs).empty());
}

// At 4800 baud a character takes 10 bits / 4800 = 2.083 ms: the query's 5 bytes must arrive,
// the latency pass and the answer's 15 bytes leave before the whole answer is in. Only the
// lower bound is checked; a busy machine makes the answer later, never earlier.
TEST_F(PtyDisplayTest, WirePaceTakesEveryByteOnTheWireBothWays) {
  constexpr int kLatencyMs = 10;
  StartDisplay(StateAt(kBaud4800), {.wirePace = true, .latencyMs = kLatencyMs});
  HostPort host(display_->DevicePath(), 4800);
  const auto sent = std::chrono::steady_clock::now();
  host.Write(kIdentityQuery);
  EXPECT_EQ(host.Read(kIdentityAnswer.size(), kAnswerWaitMs), kIdentityAnswer);
  const double tookMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
  const double characterMs = 10 * 1000.0 / 4800;
  const double wireMs =
      (kIdentityQuery.size() + kIdentityAnswer.size()) * characterMs + kLatencyMs;  // 51.7 ms
  EXPECT_GE(tookMs, wireMs - 0.5);  // the display may wake a few tens of microseconds early
}

}  // namespace
}  // namespace vfd::sim
