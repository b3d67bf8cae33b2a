// The simulated display on a pseudo-terminal, answering on its own thread.
//
// Usage, from a test that talks to the display through the real serial layer:
//
//   vfd::sim::DisplayState state;                    // 9600,N,8, variant 0, "PN:VFDSIM V1.00"
//   state.settings.baudCode = vfd::sim::kBaud19200;
//   vfd::sim::PtyDisplay display(state);
//   std::string error;
//   ASSERT_TRUE(display.Start(&error)) << error;
//   // open display.PortName() ("pts/4"; device path display.DevicePath()) with the serial layer,
//   // at 19200 baud; send frames, read answers ...
//   ASSERT_TRUE(display.WaitForEffect(vfd::sim::Effect::kLineSettingsChanged, 2000ms));
//   EXPECT_EQ(display.Snapshot().settings.baudCode, vfd::sim::kBaud38400);
//   display.Modify([](vfd::sim::DisplayState& s) { s.variant = 1; });
//   display.SetFaults({.silent = true});
//
// The display answers only at its own baud rate: it reads the host's speed from the pty each
// time bytes arrive, and bytes sent at another speed are noise to it (dropped, and the frame in
// progress with them). In the boot loader the speed is 115200. Of the framing a pty carries
// only the odd-parity flag: a display at odd parity hears only a host that set odd parity,
// one at no or even parity only a host that did not. The data bits are not checked; a display
// set to 7 data bits sends 7-bit bytes.
// The display keeps its own descriptor of the pty's slave side open, so the port stays alive
// while the host closes and reopens it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/display_model.h"

namespace vfd::sim {

struct PtyDisplayOptions {
  // Realistic wire pace, both ways: the host's bytes take one character time (10 bits at the
  // current baud rate, to the nanosecond) each to arrive, an answer starts latencyMs after the
  // last byte of its request has arrived, then takes one character time per byte. Off:
  // answers go out at once.
  bool wirePace = false;
  int latencyMs = 5;
};

class PtyDisplay {
 public:
  explicit PtyDisplay(DisplayState state = {}, PtyDisplayOptions options = {}, Faults faults = {});
  ~PtyDisplay();
  PtyDisplay(const PtyDisplay&) = delete;
  PtyDisplay& operator=(const PtyDisplay&) = delete;

  // Opens the pseudo-terminal and starts answering. False with a message when the pty cannot
  // be made.
  bool Start(std::string* error = nullptr);
  // Stops answering and closes the pty; the state stays readable.
  void Stop();

  const std::string& PortName() const { return portName_; }  // "pts/4"
  std::string DevicePath() const { return "/dev/" + portName_; }

  DisplayState Snapshot() const;
  void Modify(const std::function<void(DisplayState&)>& change);
  // Called, on the display's thread (or Modify's caller), after every change of the state;
  // empty to stop. Once this returns, the old listener is no longer running or called.
  void SetChangeListener(std::function<void()> listener);
  void SetFaults(const Faults& faults);

  // Waits until the display has had `effect`; takes it and every effect before it off the
  // display's record. False when it did not happen within the time.
  bool WaitForEffect(Effect effect, std::chrono::milliseconds timeout);
  // Waits until at least `count` bytes in all have been dropped for arriving at a wrong speed
  // or parity.
  bool WaitForDroppedBytes(uint64_t count, std::chrono::milliseconds timeout);
  // Every byte that reached the display so far, heard or dropped.
  uint64_t ReceivedBytes() const;

  // Under wire pace: the quiet time on the line before each frame the host began, oldest
  // first, since the last call (the first since Start counts from Start). Negative where a
  // frame came while the one before it was still arriving: on a real line it would have
  // queued behind it with no pause at all. A frame is taken to begin with a read that finds
  // no frame in progress.
  std::vector<std::chrono::nanoseconds> TakeIdleBeforeFrames();

 private:
  void Run();
  // Reads what the host sent and lets the display answer it.
  bool ReceiveFromHost();
  void AfterModel(const FeedResult& result, uint32_t baud);
  // Sends an answer on the wire; false when asked to stop meanwhile.
  bool SendToHost(const std::vector<uint8_t>& answer, uint32_t baud);
  using TimePoint = std::chrono::steady_clock::time_point;
  // Waits until start, then sends n bytes, at the pace of the wire when it is on.
  bool SendPart(const uint8_t* data, size_t n, uint32_t baud, TimePoint start);
  bool WriteAll(const uint8_t* data, size_t n);
  // Blocks until deadline, or less when Stop() is called; true when asked to stop.
  bool StopRequestedBefore(TimePoint deadline);
  // What the host set on its side of the pty: the rate, and the odd-parity flag that a pty
  // carries (it keeps no parity bit and no data-bit count).
  struct HostLine {
    uint32_t baud = 0;
    bool oddParity = false;
  };
  HostLine HostLineSettings() const;
  void CloseAll();

  PtyDisplayOptions options_;
  std::string portName_;
  int master_ = -1;
  int slave_ = -1;  // our own hold on the slave side
  int stopEvent_ = -1;
  std::thread thread_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  DisplayModel model_;
  std::deque<Effect> effects_;
  uint64_t droppedBytes_ = 0;
  uint64_t receivedBytes_ = 0;
  // Under wire pace: when the last byte read from the host has finished arriving (the
  // display's thread alone).
  TimePoint receivedUntil_{};
  std::vector<std::chrono::nanoseconds> idleBeforeFrames_;  // guarded by mutex_
  // How much earlier than asked the display's timed waits end (the display's thread alone).
  int64_t wakeLead_ = 0;

  void NotifyChange();
  std::mutex listenerMutex_;  // held while the listener runs, so that it can be replaced safely
  std::function<void()> listener_;
};

}  // namespace vfd::sim
