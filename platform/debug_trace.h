// SPDX-License-Identifier: GPL-3.0-or-later
// The program's only log. DebugTrace formats one line printf-style (at most 259 bytes) and
// hands it to the trace channel: standard error when VFDCONFIG_TRACE is set, and any sink
// installed by a test. With VFDCONFIG_TRACE=wire the serial layer also traces every frame
// written and every answer read, in hex, with the port name and a millisecond time stamp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vfd {

void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True when a trace line would go anywhere (VFDCONFIG_TRACE set, or a TraceCapture alive):
// loops that would trace thousands of lines ask first and format nothing otherwise.
bool TraceEnabled();

// The failure logger of a system call, called right after the call failed: "    ... <text>
// (LastErr=<errno>)", through DebugTrace. errno is that call's only then; a failure that
// is no system call's is traced with DebugTrace alone.
void LogFailure(const char* text);

// True when VFDCONFIG_TRACE=wire (or a test asked for wire tracing).
bool WireTraceEnabled();
// One wire line: "<ms> <port> >> 02 F5 01 00 00" for written bytes, "<<" for read bytes.
void TraceWire(const std::string& port, bool written, const uint8_t* data, size_t n);

// Collects every trace line while it lives (tests read them). Wire tracing is switched on
// for its lifetime when wire is true.
class TraceCapture {
 public:
  explicit TraceCapture(bool wire = false);
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::vector<std::string> Lines() const;
  bool Contains(const std::string& fragment) const;
  void Clear();

 private:
  bool wire_ = false;
};

}  // namespace vfd
