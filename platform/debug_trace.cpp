// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/debug_trace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vfd {
namespace {

// vsnprintf keeps at most 259 characters plus the terminator, so a longer line is cut short, not
// refused.
constexpr size_t kTraceLineBytes = 260;  // a line and its terminator

// Shared by every thread, and every access holds mutex: the count of live TraceCapture objects,
// how many of them asked for wire tracing, and the lines captured while any of them lives.
struct TraceState {
  std::mutex mutex;
  int captures = 0;        // live TraceCapture objects
  int wireCaptures = 0;    // of which want wire tracing
  std::vector<std::string> captured;
};

// The state is built on the first call, so a trace from another file's static initialiser never
// meets an unconstructed state.
TraceState& State() {
  static TraceState state;
  return state;
}

const char* TraceSetting() { return std::getenv("VFDCONFIG_TRACE"); }

void Emit(const char* line) {
  const char* setting = TraceSetting();
  TraceState& s = State();
  // Printing to stderr while the lock is held keeps the lines of concurrent threads whole, in the
  // same order as in the capture.
  std::lock_guard<std::mutex> lock(s.mutex);
  if (setting && *setting) std::fprintf(stderr, "%s\n", line);
  if (s.captures > 0) s.captured.emplace_back(line);
}

}  // namespace

void DebugTrace(const char* format, ...) {
  char line[kTraceLineBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  Emit(line);
}

bool TraceEnabled() {
  const char* setting = TraceSetting();
  if (setting && *setting) return true;
  TraceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.captures > 0;
}

void LogFailure(const char* text) {
  const int lastError = errno;  // taken before anything else can change it
  DebugTrace("    ... %s (LastErr=%d)", text, lastError);
}

bool WireTraceEnabled() {
  const char* setting = TraceSetting();
  // Only the exact value "wire" turns wire tracing on; any other non-empty value gives ordinary
  // tracing only.
  if (setting && std::strcmp(setting, "wire") == 0) return true;
  TraceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.wireCaptures > 0;
}

void TraceWire(const std::string& port, bool written, const uint8_t* data, size_t n) {
  if (!WireTraceEnabled()) return;
  using namespace std::chrono;
  // The steady clock's epoch is unspecified, so the stamps only measure the intervals between
  // lines of one run.
  const long long ms =
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // Long frames (the 246-byte logo page) are split so that every line stays under 260 bytes.
  constexpr size_t kBytesPerLine = 64;
  size_t offset = 0;
  // A do-while loop, so an empty frame still yields one line, with nothing after the arrow.
  do {
    char hex[kBytesPerLine * 3 + 1] = {};
    const size_t chunk = std::min(kBytesPerLine, n - offset);
    // Each byte writes "XX " plus a terminator, hence the size of 4; 64 bytes fill 192 of the 193
    // characters.
    for (size_t i = 0; i < chunk; ++i) std::snprintf(hex + i * 3, 4, "%02X ", data[offset + i]);
    // Overwrites the last space, so each line ends in a hex digit.
    if (chunk > 0) hex[chunk * 3 - 1] = '\0';
    DebugTrace("%lld %s %s %s", ms, port.c_str(), written ? ">>" : "<<", hex);
    offset += chunk;
  } while (offset < n);
}

TraceCapture::TraceCapture(bool wire) {
  TraceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  ++s.captures;
  if (wire) ++s.wireCaptures;
  wire_ = wire;
}

TraceCapture::~TraceCapture() {
  TraceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  --s.captures;
  if (wire_) --s.wireCaptures;
  // The last capture to end drops the collected lines, so the next capture starts empty.
  if (s.captures == 0) s.captured.clear();
}

// Returns a copy taken under the lock; callers such as Contains iterate it while other threads go
// on tracing.
std::vector<std::string> TraceCapture::Lines() const {
  TraceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.captured;
}

bool TraceCapture::Contains(const std::string& fragment) const {
  for (const std::string& line : Lines())
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

void TraceCapture::Clear() {
  TraceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.captured.clear();
}

}  // namespace vfd
