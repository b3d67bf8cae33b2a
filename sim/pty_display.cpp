#include "sim/pty_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/debug_trace.h"

namespace vfd::sim {

namespace {

// A frame still incomplete after this quiet time never will be: the display starts over.
constexpr int kFrameGapMs = 50;
// The boot loader waits longer for the rest of a request (a program request comes in pieces,
// each after a go-ahead byte), but gives it up well before the host's 2 s time-out ends.
constexpr int kBootRequestGapMs = 1000;
constexpr size_t kReadChunkBytes = 512;
constexpr uint32_t kBitsPerCharacter = 10;  // start, 8 data, stop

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

bool PtyDisplay::WaitForDroppedBytes(uint64_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return droppedBytes_ >= count; });
}

uint32_t PtyDisplay::HostBaud() const {
  termios tio{};
  if (::tcgetattr(slave_, &tio) != 0) return 0;
  return RateOfSpeed(::cfgetospeed(&tio));
}

void PtyDisplay::Run() {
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
  const uint32_t hostBaud = HostBaud();
  FeedResult result;
  uint32_t baud = 0;
  {
    std::lock_guard lock(mutex_);
    baud = model_.ListeningBaud();
    if (hostBaud != baud) {
      // Characters at a foreign speed reach the display as framing errors and garbage.
      model_.DiscardPartialFrame();
      droppedBytes_ += static_cast<uint64_t>(n);
      changed_.notify_all();
      DebugTrace("vfdsim: %zd bytes at %u baud dropped, listening at %u", n, hostBaud, baud);
      return true;
    }
    result = model_.Feed(buffer, static_cast<size_t>(n));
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
  const auto latency = std::chrono::milliseconds(options_.wirePace ? options_.latencyMs : 0);
  if (!split) return SendPart(answer.data(), answer.size(), baud, latency);
  const size_t half = answer.size() / 2;
  return SendPart(answer.data(), half, baud, latency) &&
         SendPart(answer.data() + half, answer.size() - half, baud,
                  std::chrono::milliseconds(kSplitAnswerGapMs));
}

bool PtyDisplay::SendPart(const uint8_t* data, size_t n, uint32_t baud,
                          std::chrono::microseconds delay) {
  if (!options_.wirePace) {
    return !(delay.count() > 0 && StopRequestedWithin(delay)) && WriteAll(data, n);
  }
  // Byte i leaves one character time after byte i - 1, the first one delay plus a character
  // time from now: a late wake-up sends what is due at once, so the pace does not drift with
  // long answers (and a short answer costs one wait, not two).
  const auto characterTime = std::chrono::microseconds(1'000'000 * kBitsPerCharacter / baud);
  const auto start = std::chrono::steady_clock::now() + delay;
  for (size_t sent = 0; sent < n;) {
    const auto next = start + characterTime * static_cast<int64_t>(sent + 1);
    const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(
        next - std::chrono::steady_clock::now());
    if (wait.count() > 0 && StopRequestedWithin(wait)) return false;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const int64_t dueNow = std::max<int64_t>(elapsed / characterTime, 0);
    const size_t due = std::min(n, static_cast<size_t>(dueNow));
    if (due <= sent) continue;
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

bool PtyDisplay::StopRequestedWithin(std::chrono::microseconds duration) const {
  pollfd stop{stopEvent_, POLLIN, 0};
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  const timespec timeout{static_cast<time_t>(seconds.count()),
                         static_cast<long>((duration - seconds).count() * 1000)};
  return ::ppoll(&stop, 1, &timeout, nullptr) > 0;
}

}  // namespace vfd::sim
