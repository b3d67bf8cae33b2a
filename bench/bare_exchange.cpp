/*
 * Runs the firmware update's request sequence straight on a pseudo-terminal, with no program
 * layers in between. RunBareUpdate opens the slave, sets it raw at 115200 and hands the descriptor
 * to a BareLine. Run then sends the sync probe, the flash ID request, the erases, the page
 * programs and the read-backs in a fixed order, and stops at the first answer that falls short.
 * Send returns only after the bytes' wire time has passed, so each prescribed wait begins once the
 * line is idle.
 */
#include "bench/bare_exchange.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "firmware/embed_flash.h"
#include "firmware/isp_request.h"
#include "platform/line_settings.h"

namespace vfd::bench {
namespace {

using Clock = std::chrono::steady_clock;
using T = UpdateTraffic;

constexpr int kAnswerWaitMs = 2000;

void SleepFor(std::chrono::nanoseconds span) {
  // A span of zero or less, from a wire time already used up, returns at once; 1.5e9 ns splits
  // into {1 s, 500000000 ns}.
  if (span.count() <= 0) return;
  const timespec t{static_cast<time_t>(span.count() / 1'000'000'000),
                   static_cast<long>(span.count() % 1'000'000'000)};
  ::clock_nanosleep(CLOCK_MONOTONIC, 0, &t, nullptr);
}

class BareLine {
 public:
  // Here line_ only feeds WireTime, so only its baud matters.
  explicit BareLine(int fd) : fd_(fd) {
    line_.baud = 115200;  // 8,N,1
  }

  // Writes the bytes, then waits until they have left the line: tcdrain, and their wire time
  // since the write began (a pty reports drained at once).
  bool Send(const uint8_t* data, size_t n) {
    // The clock starts before the first write, so the wire time is counted from when the bytes
    // began to go out.
    const Clock::time_point start = Clock::now();
    for (size_t sent = 0; sent < n;) {
      const ssize_t r = ::write(fd_, data + sent, n - sent);
      if (r > 0) {
        sent += static_cast<size_t>(r);
      } else {
        // A zero or failed write on the non-blocking descriptor waits up to 2 s for room; a poll
        // that times out or fails ends the send with false.
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, kAnswerWaitMs) <= 0) return false;
      }
    }
    ::tcdrain(fd_);
    // When tcdrain already took longer than the wire time, the span is negative and no sleep
    // follows.
    SleepFor(start + WireTime(line_, n) - Clock::now());
    return true;
  }

  // Reads until n bytes came or waitMs is over; returns the count.
  size_t Receive(uint8_t* into, size_t n, int waitMs) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(waitMs);
    size_t got = 0;
    while (got < n) {
      const ssize_t r = ::read(fd_, into + got, n - got);
      if (r > 0) {
        got += static_cast<size_t>(r);
        continue;
      }
      // The remaining time is worked out again on each pass, so short reads never stretch the
      // total wait past waitMs.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    }
    return got;
  }

  bool Request(const IspHeader& header, uint8_t* answer, size_t n) {
    SleepFor(std::chrono::milliseconds(kRequestWaitMs));
    const IspHeaderBytes bytes = HeaderBytes(header);
    return Send(bytes.data(), bytes.size()) && Receive(answer, n, kAnswerWaitMs) == n;
  }

  bool Program(uint16_t address, const uint8_t* data) {
    SleepFor(std::chrono::milliseconds(kRequestWaitMs));
    // Up to 100 stale bytes are read for the drain time and thrown away; the drain ends early only
    // when 100 have come.
    uint8_t pending[100];
    Receive(pending, sizeof pending, T::kDrainWaitMs);
    std::vector<uint8_t> message(T::kHeaderBytes + T::kChunkBytes);
    const IspHeaderBytes header = HeaderBytes(ProgramRequest(address, T::kChunkBytes));
    std::copy(header.begin(), header.end(), message.begin());
    std::copy_n(data, T::kChunkBytes, message.begin() + T::kHeaderBytes);
    // The message is 8 + 4096 = 4104 bytes, so 513 whole pieces; every piece but the first waits
    // for one go-ahead byte, which gives 512.
    for (size_t at = 0; at < message.size(); at += T::kPieceBytes) {
      uint8_t goAhead = 0;
      if (at != 0 && Receive(&goAhead, 1, kAnswerWaitMs) != 1) return false;
      if (!Send(message.data() + at, T::kPieceBytes)) return false;
    }
    return true;
  }

 private:
  int fd_;
  LineSettings line_;
};

bool Run(BareLine& line, const std::vector<uint8_t>& image) {
  uint8_t answer[T::kChunkBytes];
  // The sync probe skips the 20 ms request wait and expects a single answer byte.
  const IspHeaderBytes sync = HeaderBytes(SyncRequest(kSyncProbe));
  if (!line.Send(sync.data(), sync.size()) || line.Receive(answer, 1, kAnswerWaitMs) != 1)
    return false;
  if (!line.Request(FlashIdRequest(), answer, T::kFlashIdAnswerBytes)) return false;
  // With 15 chunks, top is 0x1000 + 14 × 0x1000 = 0xF000; it is erased first, and the loop skips
  // it.
  const uint32_t top = T::kFirstAddress + (T::kChunks - 1) * T::kChunkBytes;
  if (!line.Request(EraseRequest(uint16_t(top), 1), answer, T::kEraseAnswerBytes)) return false;
  for (int chunk = 0; chunk < T::kChunks; ++chunk) {
    const uint32_t address = T::kFirstAddress + chunk * T::kChunkBytes;
    if (address != top &&
        !line.Request(EraseRequest(uint16_t(address), 1), answer, T::kEraseAnswerBytes))
      return false;
    // The image must hold at least 0x10000 bytes.
    if (!line.Program(uint16_t(address), image.data() + address)) return false;
  }
  for (int chunk = 0; chunk < T::kChunks; ++chunk) {
    const uint32_t address = T::kFirstAddress + chunk * T::kChunkBytes;
    // Only the number of answer bytes decides; their contents are not compared with the image.
    if (!line.Request(ReadRequest(uint16_t(address), T::kChunkBytes), answer, T::kChunkBytes))
      return false;
  }
  return true;
}

}  // namespace

bool RunBareUpdate(const std::string& portName, const std::vector<uint8_t>& image) {
  const std::string path = "/dev/" + portName;
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  termios t{};
  // The descriptor is closed on this path only if open succeeded.
  if (fd < 0 || ::tcgetattr(fd, &t) != 0) {
    std::perror(("vfdbench: bare exchange on " + path).c_str());
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::cfmakeraw(&t);
  ::cfsetspeed(&t, B115200);
  ::tcsetattr(fd, TCSANOW, &t);
  // BareLine does not own fd; it is closed here once Run returns.
  BareLine line(fd);
  const bool ok = Run(line, image);
  ::close(fd);
  if (!ok) std::fprintf(stderr, "vfdbench: the bare exchange got no answer\n");
  return ok;
}

}  // namespace vfd::bench
