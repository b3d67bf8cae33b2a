// The serial line on a real pseudo-terminal: time-outs, purge, exclusive use, settings.
#include "platform/serial_line.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <limits.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "platform/lock_holders.h"
#include "pty_pair.h"

namespace vfd {
namespace {

using testing::PtyPair;
using Bytes = std::vector<uint8_t>;

// Long enough that a read which wrongly waits for more is caught by the count, never by
// a clock: the far end only sends the late bytes when the read has not returned by then.
constexpr int kLateBytesAfterMs = 2000;

class SerialLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    line_ = SerialLine::Open(pty_.name(), &why_);
    ASSERT_NE(line_, nullptr) << why_.message;
  }

  // Reads n bytes on another thread once `first` waits at the port (so that a short time-out
  // never races the sending); if the read is still running lateAfterMs later, sends `late`.
  // Returns the count the read reported.
  size_t ReadWithLateBytes(size_t n, const Bytes& first, const Bytes& late, int capMs = -1,
                           int lateAfterMs = kLateBytesAfterMs) {
    if (!first.empty()) {
      pty_.Send(first);
      EXPECT_TRUE(pty_.WaitForInputAtPort(kLateBytesAfterMs));
    }
    Bytes buffer(n);
    auto read = std::async(std::launch::async,
                           [&] { return line_->Read(buffer.data(), n, capMs); });
    if (read.wait_for(std::chrono::milliseconds(lateAfterMs)) != std::future_status::ready)
      pty_.Send(late);
    const size_t got = read.get();
    received_.assign(buffer.begin(), buffer.begin() + got);
    return got;
  }

  PtyPair pty_;
  OpenFailure why_;
  std::unique_ptr<SerialLine> line_;
  Bytes received_;
};

TEST_F(SerialLineTest, RecognisesThePseudoTerminal) { EXPECT_TRUE(line_->IsPseudoTerminal()); }

TEST_F(SerialLineTest, ReadEndsWhenTheGapAfterAByteExceedsTheInterval) {
  line_->SetTimeouts({.readIntervalMs = 30, .readMultiplierMs = 0, .readConstantMs = 5000});
  EXPECT_EQ(ReadWithLateBytes(8, {0x02, 0xF5, 0x01}, {0x04, 0x05}), 3u);
  EXPECT_EQ(received_, (Bytes{0x02, 0xF5, 0x01}));
}

// An answer that starts late and comes in two pieces is read whole within the wait, whatever
// the line's time-outs would have cut; a silent line gives nothing once the wait is over.
TEST_F(SerialLineTest, ReadWithinIgnoresTheTimeOutsAndTheGapsUntilItsWaitEnds) {
  line_->SetTimeouts({.readIntervalMs = 10, .readMultiplierMs = 1, .readConstantMs = 5});
  Bytes buffer(4);
  auto read =
      std::async(std::launch::async, [&] { return line_->ReadWithin(buffer.data(), 4, 5000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // longer than every time-out
  pty_.Send({0x31, 0x32});
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // ten intervals between pieces
  pty_.Send({0x33, 0x34, 0x35});
  EXPECT_EQ(read.get(), 4u);
  EXPECT_EQ(buffer, (Bytes{0x31, 0x32, 0x33, 0x34}));

  Bytes rest(4);
  EXPECT_EQ(line_->ReadWithin(rest.data(), 4, 50), 1u) << "the fifth byte stays for the next read";
  EXPECT_EQ(rest[0], 0x35);
  EXPECT_EQ(line_->ReadWithin(rest.data(), 4, 50), 0u);
}

TEST_F(SerialLineTest, IntervalCountsOnlyAfterTheFirstByte) {
  line_->SetTimeouts({.readIntervalMs = 10, .readMultiplierMs = 0, .readConstantMs = 60000});
  Bytes buffer(2);
  auto read = std::async(std::launch::async, [&] { return line_->Read(buffer.data(), 2); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // ten intervals of silence
  pty_.Send({0x41, 0x42});
  EXPECT_EQ(read.get(), 2u);
}

TEST_F(SerialLineTest, TotalTimeoutEndsASilentRead) {
  line_->SetTimeouts({.readIntervalMs = 0, .readMultiplierMs = 3, .readConstantMs = 20});
  EXPECT_EQ(ReadWithLateBytes(4, {}, {0x01, 0x02, 0x03, 0x04}), 0u);
}

TEST_F(SerialLineTest, TotalTimeoutReturnsWhatArrivedBeforeIt) {
  line_->SetTimeouts({.readIntervalMs = 0, .readMultiplierMs = 3, .readConstantMs = 20});
  EXPECT_EQ(ReadWithLateBytes(6, {0x10, 0x11}, {0x12, 0x13, 0x14, 0x15}), 2u);
  EXPECT_EQ(received_, (Bytes{0x10, 0x11}));
}

TEST_F(SerialLineTest, WithoutTotalLimitTheReadWaitsForAllBytes) {
  line_->SetTimeouts({});
  EXPECT_EQ(ReadWithLateBytes(4, {0x01, 0x02}, {0x03, 0x04}, -1, /*lateAfterMs=*/100), 4u);
  EXPECT_EQ(received_, (Bytes{0x01, 0x02, 0x03, 0x04}));
}

TEST_F(SerialLineTest, ReadReturnsAsSoonAsNBytesArrivedAndLeavesTheRest) {
  line_->SetTimeouts({.readIntervalMs = 5000, .readMultiplierMs = 0, .readConstantMs = 5000});
  EXPECT_EQ(ReadWithLateBytes(3, {0x01, 0x02, 0x03, 0x04, 0x05}, {0xEE}), 3u);
  line_->SetTimeouts({.readIntervalMs = 0, .readMultiplierMs = 0, .readConstantMs = 20});
  Bytes rest(4);
  ASSERT_EQ(line_->Read(rest.data(), rest.size()), 2u);  // no late byte was needed
  EXPECT_EQ(rest[0], 0x04);
  EXPECT_EQ(rest[1], 0x05);
}

TEST_F(SerialLineTest, CapBoundsACallThatHasNoTimeouts) {
  line_->SetTimeouts({});
  EXPECT_EQ(ReadWithLateBytes(4, {}, {0x01, 0x02, 0x03, 0x04}, /*capMs=*/20), 0u);
  EXPECT_EQ(ReadWithLateBytes(4, {0x07}, {0x08, 0x09, 0x0A}, /*capMs=*/20), 1u);
}

TEST_F(SerialLineTest, WriteReachesTheFarEnd) {
  const Bytes frame{0x02, 0xF5, 0x01, 0x00, 0x00};
  EXPECT_EQ(line_->Write(frame.data(), frame.size()), frame.size());
  EXPECT_EQ(pty_.Receive(16, 1000), frame);
}

// A pseudo-terminal reports its bytes gone at once; the write still returns only when they
// would have left a line at its settings, so that a pause after it is quiet on the wire.
TEST_F(SerialLineTest, WriteReturnsOnceTheBytesHaveLeftTheLine) {
  struct Case {
    const char* settings;
    size_t bytes;
  };
  const Case cases[] = {
      {"9600,n,8,1", 96},   // 100 ms
      {"9600,o,8,1", 48},   // 11 bits: 55 ms
      {"2400,n,8,2", 12},   // 11 bits: 55 ms
      {"115200,n,8,1", 1},  // 87 us
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    ASSERT_TRUE(line_->ApplySettings(c.settings));
    const Bytes frame(c.bytes, 0x55);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(line_->Write(frame.data(), frame.size()), frame.size());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, WireTime(*ParseLineSettings(c.settings), c.bytes));
    EXPECT_EQ(pty_.Receive(c.bytes, 1000), frame);
  }
}

TEST_F(SerialLineTest, WriteTimeoutEndsAWriteThatCannotDrain) {
  // Nobody reads the master: once the pty's buffers are full the write must give up.
  line_->SetTimeouts({.writeMultiplierMs = 0, .writeConstantMs = 50});
  const Bytes big(4 * 1024 * 1024, 0x55);
  const size_t sent = line_->Write(big.data(), big.size());
  EXPECT_GT(sent, 0u);
  EXPECT_LT(sent, big.size());
}

TEST_F(SerialLineTest, PurgeOfTheReceiveSideDiscardsPendingInput) {
  line_->SetTimeouts({.readIntervalMs = 0, .readMultiplierMs = 0, .readConstantMs = 20});
  pty_.Send({0x01, 0x02, 0x03});
  ASSERT_TRUE(pty_.WaitForInputAtPort(1000));
  ASSERT_TRUE(line_->Purge(kPurgeReceive));
  Bytes buffer(3);
  EXPECT_EQ(line_->Read(buffer.data(), buffer.size()), 0u);

  pty_.Send({0x04});  // the line still works after the purge
  ASSERT_TRUE(pty_.WaitForInputAtPort(1000));
  EXPECT_EQ(line_->Read(buffer.data(), buffer.size()), 1u);
  EXPECT_EQ(buffer[0], 0x04);
}

TEST_F(SerialLineTest, AbortFlagsAloneKeepPendingInput) {
  line_->SetTimeouts({.readIntervalMs = 0, .readMultiplierMs = 0, .readConstantMs = 20});
  pty_.Send({0x01, 0x02});
  ASSERT_TRUE(pty_.WaitForInputAtPort(1000));
  ASSERT_TRUE(line_->Purge(kPurgeRxAbort | kPurgeTxAbort));
  Bytes buffer(2);
  EXPECT_EQ(line_->Read(buffer.data(), buffer.size()), 2u);
}

TEST_F(SerialLineTest, SecondOpenIsRefusedAsBusyAndReopenWorksAfterClose) {
  OpenFailure second;
  EXPECT_EQ(SerialLine::Open(pty_.name(), &second), nullptr);
  EXPECT_EQ(second.error, OpenError::kBusy);
  EXPECT_NE(second.message.find(pty_.name()), std::string::npos) << second.message;
  EXPECT_NE(second.message.find("in use"), std::string::npos) << second.message;

  int exclusive = 0;
  ASSERT_EQ(ioctl(pty_.peer(), TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);
  line_.reset();
  // The peer keeps the tty alive; the flag must not outlive our descriptor.
  ASSERT_EQ(ioctl(pty_.peer(), TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  line_ = SerialLine::Open(pty_.name(), &why_);
  EXPECT_NE(line_, nullptr) << why_.message;
}

// What a pty carries reaches the peer, read back with tcgetattr: the baud rate, the odd-parity
// flag and the stop bits, for each of the probe's 24 texts (in the probe's order: on a pty a
// change of the data bits alone, 4800,N,8 to 4800,N,7, must not fail) and a few more. The
// data bits and the parity bit stay as the pty keeps them.
TEST_F(SerialLineTest, WhatAPtyCarriesReachesThePeerForEveryProbeText) {
  struct Case {
    const char* text;
    speed_t speed;
    bool oddParity;
    bool twoStopBits;
  };
  const Case cases[] = {
      {"4800,N,8,1", B4800, false, false}, {"4800,N,7,1", B4800, false, false},
      {"4800,E,8,1", B4800, false, false}, {"4800,E,7,1", B4800, false, false},
      {"4800,O,8,1", B4800, true, false}, {"4800,O,7,1", B4800, true, false},
      {"9600,N,8,1", B9600, false, false}, {"9600,N,7,1", B9600, false, false},
      {"9600,E,8,1", B9600, false, false}, {"9600,E,7,1", B9600, false, false},
      {"9600,O,8,1", B9600, true, false}, {"9600,O,7,1", B9600, true, false},
      {"19200,N,8,1", B19200, false, false}, {"19200,N,7,1", B19200, false, false},
      {"19200,E,8,1", B19200, false, false}, {"19200,E,7,1", B19200, false, false},
      {"19200,O,8,1", B19200, true, false}, {"19200,O,7,1", B19200, true, false},
      {"38400,N,8,1", B38400, false, false}, {"38400,N,7,1", B38400, false, false},
      {"38400,E,8,1", B38400, false, false}, {"38400,E,7,1", B38400, false, false},
      {"38400,O,8,1", B38400, true, false}, {"38400,O,7,1", B38400, true, false},
      {"115200,n,8,1", B115200, false, false}, {"19200, o, 8, 1", B19200, true, false},
      {"38400,O,7,2", B38400, true, true}, {"9600,n,8,2", B9600, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(line_->ApplySettings(c.text));
    const termios t = pty_.PeerTermios();
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ((t.c_cflag & PARODD) != 0, c.oddParity);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, 0u);
  }
}

TEST_F(SerialLineTest, UnparsableTextIsRefusedAndChangesNothing) {
  ASSERT_TRUE(line_->ApplySettings("2400,n,8,1"));
  for (const char* text : {"9601,n,8,1", "9600,m,8,1", "9600,n,9,1", "", "9600"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(line_->ApplySettings(text));
    const termios t = pty_.PeerTermios();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B2400));
  }
}

TEST_F(SerialLineTest, OpenPutsTheLineInRawMode) {
  const termios t = pty_.PeerTermios();
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | IXON | IXOFF), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_NE(t.c_cflag & CLOCAL, 0u);
  EXPECT_NE(t.c_cflag & CREAD, 0u);
  // A carriage return and an XOFF pass through untouched.
  line_->SetTimeouts({.readIntervalMs = 0, .readMultiplierMs = 0, .readConstantMs = 1000});
  pty_.Send({0x0D, 0x13, 0x0A});
  Bytes buffer(3);
  EXPECT_EQ(line_->Read(buffer.data(), buffer.size()), 3u);
  EXPECT_EQ(buffer, (Bytes{0x0D, 0x13, 0x0A}));
}

TEST_F(SerialLineTest, DtrOnAPtySucceedsWithoutModemLines) { EXPECT_TRUE(line_->RaiseDtr()); }

TEST_F(SerialLineTest, ReadAfterTheFarEndHungUpReturnsWithoutWaiting) {
  line_->SetTimeouts({});  // no limit: only the hang-up can end this read
  pty_.HangUp();
  EXPECT_EQ(line_->Read(nullptr, 0), 0u);  // nothing asked, nothing waited for
  Bytes buffer(4);
  EXPECT_EQ(line_->Read(buffer.data(), buffer.size()), 0u);
}

// ---- open failures ------------------------------------------------------------------------

TEST(SerialLineOpen, FailuresNameThePortAndTheReason) {
  struct Case {
    const char* name;
    OpenError error;
    const char* fragment;
  };
  const Case cases[] = {
      {"ttyNoSuchPort99", OpenError::kNoSuchPort, "ttyNoSuchPort99"},
      {"null", OpenError::kNotSerial, "/dev/null is not a serial device"},
      {"../etc/passwd", OpenError::kNoSuchPort, "not a serial port name"},
      {"/dev/ttyS0", OpenError::kNoSuchPort, "not a serial port name"},
      {"", OpenError::kNoSuchPort, "not a serial port name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFailure why;
    EXPECT_EQ(SerialLine::Open(c.name, &why), nullptr);
    EXPECT_EQ(why.error, c.error);
    EXPECT_NE(why.message.find(c.fragment), std::string::npos) << why.message;
  }
}

// True when opening the port named `name` was seen by an inotify watch on its node; `opened`
// tells whether SerialLine::Open succeeded.
bool OpenSeenByAWatch(const std::string& name, bool& opened, OpenFailure& why) {
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  EXPECT_GE(inotify_add_watch(watch, ("/dev/" + name).c_str(), IN_OPEN), 0);
  opened = SerialLine::Open(name, &why) != nullptr;
  char event[sizeof(inotify_event) + NAME_MAX + 1];
  const bool seen = read(watch, event, sizeof event) > 0;
  close(watch);
  return seen;
}

// Opening acts on some devices; a node that is no serial line must be refused by its type and
// numbers before it is opened. Each case makes a private node of that kind below /dev/shm,
// where nobody else opens it, and an inotify watch on it reports any open.
TEST(SerialLineOpen, NodesThatAreNoSerialLineAreNeverOpened) {
  struct NodeCase {
    const char* label;
    mode_t type;  // S_IFCHR or S_IFIFO
    dev_t device;
  };
  const NodeCase cases[] = {
      {"zero", S_IFCHR, makedev(1, 5)}, {"kmsg", S_IFCHR, makedev(1, 11)},
      {"tty", S_IFCHR, makedev(5, 0)},  {"ptmx", S_IFCHR, makedev(5, 2)},
      {"tty1", S_IFCHR, makedev(4, 1)}, {"pipe", S_IFIFO, 0},
  };
  char folder[] = "/dev/shm/vfdnodes.XXXXXX";
  if (mkdtemp(folder) == nullptr) GTEST_SKIP() << "no /dev/shm to make nodes in";
  for (const NodeCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = std::string(folder) + "/" + c.label;
    if (mknod(path.c_str(), c.type | 0600, c.device) != 0) {
      rmdir(folder);
      GTEST_SKIP() << "cannot make device nodes here: " << std::strerror(errno);
    }
    bool opened = true;
    OpenFailure why;
    EXPECT_FALSE(OpenSeenByAWatch(path.substr(std::strlen("/dev/")), opened, why));
    unlink(path.c_str());
    EXPECT_FALSE(opened);
    EXPECT_EQ(why.error, OpenError::kNotSerial);
    EXPECT_NE(why.message.find(path + " is not a serial device"), std::string::npos)
        << why.message;
  }
  rmdir(folder);
}

// The watch does see the open of a serial line (a pty slave).
TEST(SerialLineOpen, ASerialLineIsOpenedAndTheWatchSeesIt) {
  PtyPair pty;
  bool opened = false;
  OpenFailure why;
  EXPECT_TRUE(OpenSeenByAWatch(pty.name(), opened, why));
  EXPECT_TRUE(opened) << why.message;
}

// Opens the port in a child process, after prepare() ran there; the child's report is
// "<error> <message>", and ok tells that it ran to the end and the open failed.
struct ChildOpen {
  bool ok = false;
  std::string report;
};
ChildOpen OpenInChild(const std::string& name, bool (*prepare)()) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    if (!prepare()) _exit(2);
    OpenFailure why;
    const bool opened = SerialLine::Open(name, &why) != nullptr;
    const std::string report = std::to_string(static_cast<int>(why.error)) + " " + why.message;
    if (write(pipeFds[1], report.data(), report.size()) < 0) _exit(3);
    _exit(opened ? 1 : 0);
  }
  close(pipeFds[1]);
  ChildOpen result;
  char chunk[256];
  for (ssize_t n; (n = read(pipeFds[0], chunk, sizeof chunk)) > 0;) result.report.append(chunk, n);
  close(pipeFds[0]);
  int status = 0;
  result.ok = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

// Run in a child that is not the superuser (root opens anything), with the pty's owner bits
// cleared, so that only the group could open it.
TEST(SerialLineOpen, PermissionDeniedNamesTheOwningGroup) {
  PtyPair pty;
  ASSERT_EQ(fchmod(pty.peer(), 0060), 0);
  struct stat st {};
  ASSERT_EQ(fstat(pty.peer(), &st), 0);
  const group* owner = getgrgid(st.st_gid);
  const std::string groupName = owner ? owner->gr_name : "";
  const std::string expected = (groupName.empty() || groupName == "root")
                                   ? "Ask the administrator"
                                   : "group '" + groupName + "'";
  const ChildOpen child = OpenInChild(pty.name(), [] {
    constexpr uid_t kNobody = 65534;
    return geteuid() != 0 ||
           (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0);
  });
  ASSERT_TRUE(child.ok) << child.report;
  const std::string& report = child.report;
  EXPECT_EQ(report.substr(0, 2),
            std::to_string(static_cast<int>(OpenError::kPermissionDenied)) + " ");
  EXPECT_NE(report.find("No permission"), std::string::npos) << report;
  EXPECT_NE(report.find(pty.name()), std::string::npos) << report;
  EXPECT_NE(report.find(expected), std::string::npos) << report;
}

// A second program that opens a port this one holds learns who holds it (the kernel's list of
// locks names this process); the process itself never names itself.
TEST(SerialLineOpen, ABusyPortNamesTheProgramThatHoldsIt) {
  PtyPair pty;
  const std::unique_ptr<SerialLine> held = SerialLine::Open(pty.name());
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(ProgramsLocking("/dev/" + pty.name()).empty());
  const ChildOpen child = OpenInChild(pty.name(), [] { return true; });
  ASSERT_TRUE(child.ok) << child.report;
  EXPECT_EQ(child.report.substr(0, 2), std::to_string(static_cast<int>(OpenError::kBusy)) + " ");
  EXPECT_NE(child.report.find("is in use by another program (platform_serial, process " +
                              std::to_string(getpid()) + ")"),
            std::string::npos)
      << child.report;
}

}  // namespace
}  // namespace vfd
