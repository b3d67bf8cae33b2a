#include "sim/pty_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/debug_trace.h"
#include "platform/line_settings.h"

namespace vfd::sim {

namespace {

// A frame still incomplete after this quiet time never will be: the display starts over.
constexpr int kFrameGapMs = 50;
// The boot loader waits longer for the rest of a request (a program request comes in pieces,
// each after a go-ahead byte), but gives it up well before the host's 2 s time-out ends.
constexpr int kBootRequestGapMs = 1000;
constexpr size_t kReadChunkBytes = 512;
// The lead of the display's timed waits follows their lateness over the last few dozen waits,
// and never exceeds a character time at the fastest rate.
constexpr int64_t kWakeLeadSmoothing = 16;
constexpr int64_t kMaxWakeLeadNs = 40'000;

struct SpeedOfRate {
  speed_t speed;
  uint32_t rate;
};
constexpr SpeedOfRate kSpeeds[] = {
    {B1200, 1200},   {B2400, 2400},   {B4800, 4800},   {B9600, 9600},     {B19200, 19200},
    {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
};

uint32_t RateOfSpeed(speed_t speed) {
  for (const SpeedOfRate& s : kSpeeds) {
    if (s.speed == speed) return s.rate;
  }
  return 0;
}

speed_t SpeedOfRateValue(uint32_t rate) {
  for (const SpeedOfRate& s : kSpeeds) {
    if (s.rate == rate) return s.speed;
  }
  return B9600;
}

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The display's line: 8 data bits, no parity bit, 1 stop bit at the given rate.
LineSettings LineAt(uint32_t baud) {
  LineSettings line;
  line.baud = baud;
  return line;
}

// How many whole characters fit in `elapsed` at the rate.
int64_t CharactersWithin(std::chrono::nanoseconds elapsed, uint32_t baud) {
  constexpr int64_t kNsPerSecond = 1'000'000'000;
  const int64_t bitNs = kNsPerSecond * BitsPerCharacter(LineAt(baud));
  return elapsed.count() / bitNs * baud + elapsed.count() % bitNs * baud / bitNs;
}

}  // namespace

PtyDisplay::PtyDisplay(DisplayState state, PtyDisplayOptions options, Faults faults)
    : options_(options), model_(std::move(state), faults) {}

PtyDisplay::~PtyDisplay() { Stop(); }

bool PtyDisplay::Start(std::string* error) {
  if (thread_.joinable()) return true;
  auto fail = [&](const char* what) {
    if (error) *error = "cannot make the display's pseudo-terminal (" + ErrnoText(what) + ")";
    CloseAll();
    return false;
  };
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return fail("posix_openpt");
  if (::grantpt(master_) != 0) return fail("grantpt");
  if (::unlockpt(master_) != 0) return fail("unlockpt");
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) return fail("ptsname");
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return fail("open slave");
  // Raw from the start, so that nothing the host sends is echoed back or held for a line, and
  // at the display's own speed until the host sets its own.
  termios tio{};
  if (::tcgetattr(slave_, &tio) != 0) return fail("tcgetattr");
  ::cfmakeraw(&tio);
  ::cfsetspeed(&tio, SpeedOfRateValue(model_.ListeningBaud()));
  if (::tcsetattr(slave_, TCSANOW, &tio) != 0) return fail("tcsetattr");
  if (::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK) != 0) return fail("fcntl");
  stopEvent_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopEvent_ < 0) return fail("eventfd");
  portName_ = std::string(name).substr(std::strlen("/dev/"));
  receivedUntil_ = std::chrono::steady_clock::now();
  thread_ = std::thread(&PtyDisplay::Run, this);
  return true;
}

void PtyDisplay::Stop() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(stopEvent_, &one, sizeof one);
    thread_.join();
  }
  CloseAll();
}

void PtyDisplay::CloseAll() {
  for (int* fd : {&master_, &slave_, &stopEvent_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

DisplayState PtyDisplay::Snapshot() const {
  std::lock_guard lock(mutex_);
  return model_.State();
}

void PtyDisplay::Modify(const std::function<void(DisplayState&)>& change) {
  {
    std::lock_guard lock(mutex_);
    change(model_.State());
  }
  NotifyChange();
}

void PtyDisplay::SetChangeListener(std::function<void()> listener) {
  std::lock_guard lock(listenerMutex_);
  listener_ = std::move(listener);
}

void PtyDisplay::NotifyChange() {
  std::lock_guard lock(listenerMutex_);
  if (listener_) listener_();
}

void PtyDisplay::SetFaults(const Faults& faults) {
  std::lock_guard lock(mutex_);
  model_.SetFaults(faults);
}

bool PtyDisplay::WaitForEffect(Effect effect, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  bool found = false;
  changed_.wait_for(lock, timeout, [&] {
    const auto it = std::find(effects_.begin(), effects_.end(), effect);
    if (it == effects_.end()) return false;
    effects_.erase(effects_.begin(), it + 1);
    found = true;
    return true;
  });
  return found;
}

uint64_t PtyDisplay::ReceivedBytes() const {
  std::lock_guard lock(mutex_);
  return receivedBytes_;
}

bool PtyDisplay::WaitForDroppedBytes(uint64_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return droppedBytes_ >= count; });
}

std::vector<std::chrono::nanoseconds> PtyDisplay::TakeIdleBeforeFrames() {
  std::lock_guard lock(mutex_);
  return std::exchange(idleBeforeFrames_, {});
}

PtyDisplay::HostLine PtyDisplay::HostLineSettings() const {
  termios tio{};
  if (::tcgetattr(slave_, &tio) != 0) return {};
  return {RateOfSpeed(::cfgetospeed(&tio)), (tio.c_cflag & PARODD) != 0};
}

void PtyDisplay::Run() {
  // The display's latency and character times are waits of a millisecond and less: without
  // this the kernel may add its default 50 us of slack to each of them.
  ::prctl(PR_SET_TIMERSLACK, 1UL);
  for (;;) {
    bool partial = false;
    bool boot = false;
    {
      std::lock_guard lock(mutex_);
      partial = model_.HasPartialFrame();
      boot = model_.State().bootMode;
    }
    pollfd fds[] = {{master_, POLLIN, 0}, {stopEvent_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, !partial ? -1 : boot ? kBootRequestGapMs : kFrameGapMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      LogFailure("vfdsim: poll on the pseudo-terminal failed");
      return;
    }
    if (fds[1].revents != 0) return;
    if (ready == 0) {
      FeedResult result;
      uint32_t baud = 0;
      {
        std::lock_guard lock(mutex_);
        result = model_.FrameGapElapsed();
        baud = model_.ListeningBaud();
      }
      AfterModel(result, baud);
      continue;
    }
    if (!ReceiveFromHost()) return;
  }
}

bool PtyDisplay::ReceiveFromHost() {
  uint8_t buffer[kReadChunkBytes];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
  if (n <= 0) {
    LogFailure("vfdsim: reading the pseudo-terminal failed");
    return false;
  }
  const TimePoint now = std::chrono::steady_clock::now();
  const HostLine host = HostLineSettings();
  FeedResult result;
  uint32_t baud = 0;
  {
    std::lock_guard lock(mutex_);
    receivedBytes_ += static_cast<uint64_t>(n);
    baud = model_.ListeningBaud();
    const bool odd = model_.ListeningOddParity();
    if (host.baud != baud || host.oddParity != odd) {
      // Characters at a foreign speed or parity reach the display as framing or parity
      // errors and garbage.
      model_.DiscardPartialFrame();
      droppedBytes_ += static_cast<uint64_t>(n);
      changed_.notify_all();
      DebugTrace("vfdsim: %zd bytes at %u baud%s dropped, listening at %u baud%s", n, host.baud,
                 host.oddParity ? " odd parity" : "", baud, odd ? " odd parity" : "");
      return true;
    }
    if (options_.wirePace && !model_.HasPartialFrame()) {
      const auto idle = std::chrono::duration_cast<std::chrono::nanoseconds>(now - receivedUntil_);
      idleBeforeFrames_.push_back(idle);
      DebugTrace("vfdsim: a frame after %.3f ms of quiet on the line", idle.count() / 1e6);
    }
    result = model_.Feed(buffer, static_cast<size_t>(n));
  }
  if (options_.wirePace) {
    // The bytes read together are taken to start arriving now, or when the ones before them
    // have arrived, one character time each: the display cannot answer a request before its
    // last byte is in.
    receivedUntil_ =
        std::max(receivedUntil_, now) + WireTime(LineAt(baud), static_cast<size_t>(n));
  }
  AfterModel(result, baud);
  return true;
}

void PtyDisplay::AfterModel(const FeedResult& result, uint32_t baud) {
  if (!result.effects.empty()) {
    std::lock_guard lock(mutex_);
    effects_.insert(effects_.end(), result.effects.begin(), result.effects.end());
    changed_.notify_all();
  }
  if (!result.effects.empty()) NotifyChange();
  if (!result.answer.empty()) SendToHost(result.answer, baud);
}

bool PtyDisplay::SendToHost(const std::vector<uint8_t>& answer, uint32_t baud) {
  bool split = false;
  {
    std::lock_guard lock(mutex_);
    split = model_.GetFaults().splitAnswers && answer.size() > 1;
  }
  const TimePoint now = std::chrono::steady_clock::now();
  const TimePoint start = options_.wirePace ? std::max(now, receivedUntil_) +
                                                  std::chrono::milliseconds(options_.latencyMs)
                                            : now;
  if (!split) return SendPart(answer.data(), answer.size(), baud, start);
  const size_t half = answer.size() / 2;
  return SendPart(answer.data(), half, baud, start) &&
         SendPart(answer.data() + half, answer.size() - half, baud,
                  std::chrono::steady_clock::now() + std::chrono::milliseconds(kSplitAnswerGapMs));
}

bool PtyDisplay::SendPart(const uint8_t* data, size_t n, uint32_t baud, TimePoint start) {
  if (!options_.wirePace) return !StopRequestedBefore(start) && WriteAll(data, n);
  // Byte i leaves one character time after byte i - 1, the first one a character time after
  // start: a late wake-up sends what is due at once, so the pace does not drift with long
  // answers (and a short answer costs one wait, not two).
  const LineSettings line = LineAt(baud);
  for (size_t sent = 0; sent < n;) {
    if (StopRequestedBefore(start + WireTime(line, sent + 1))) return false;
    const int64_t elapsed = CharactersWithin(std::chrono::steady_clock::now() - start, baud);
    const size_t due = std::clamp<size_t>(static_cast<size_t>(std::max<int64_t>(elapsed, 0)),
                                          sent + 1, n);
    if (!WriteAll(data + sent, due - sent)) return false;
    sent = due;
  }
  return true;
}

bool PtyDisplay::WriteAll(const uint8_t* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t written = ::write(master_, data + done, n - done);
    if (written > 0) {
      done += static_cast<size_t>(written);
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) {
      LogFailure("vfdsim: writing the pseudo-terminal failed");
      return false;
    }
    // The host does not read: wait for room, or for Stop().
    pollfd fds[] = {{master_, POLLOUT, 0}, {stopEvent_, POLLIN, 0}};
    if (::poll(fds, 2, -1) > 0 && fds[1].revents != 0) return false;
  }
  return true;
}

bool PtyDisplay::StopRequestedBefore(TimePoint deadline) {
  // Waking up takes the kernel some tens of microseconds past the time asked for, which would
  // make every latency and character time of the display that much longer: the wait ends
  // earlier by the recent average of that lateness, so the display keeps its pace on average.
  const TimePoint wake = deadline - std::chrono::nanoseconds(wakeLead_);
  const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(
      wake - std::chrono::steady_clock::now());
  if (wait.count() <= 0) return false;
  pollfd stop{stopEvent_, POLLIN, 0};
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
  const timespec timeout{static_cast<time_t>(seconds.count()),
                         static_cast<long>((wait - seconds).count())};
  if (::ppoll(&stop, 1, &timeout, nullptr) > 0) return true;
  const int64_t late = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now() - wake).count();
  wakeLead_ += (std::clamp<int64_t>(late, 0, kMaxWakeLeadNs) - wakeLead_) / kWakeLeadSmoothing;
  return false;
}

}  // namespace vfd::sim
