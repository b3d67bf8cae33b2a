// SPDX-License-Identifier: GPL-3.0-or-later
// An in-process link port with a tiny display model behind each port, for what a pty cannot
// carry: parity and data bits. Every call is recorded in order, the pacing sleeps included
// (through sleeper()), so tests can check the order and the pacing without waiting. The calls
// may come from several threads at once (the scan probes every port at the same time); each
// is recorded whole, and a test reads the record once they have ended.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/link_port.h"
#include "platform/sleeper.h"

namespace vfd::test {

// The display on one port. It answers only when the computer's side of the line matches its
// own line settings exactly (baud, parity, data bits), or, in its boot loader, 115200,n,8,1.
struct FakeDisplay {
  std::string lineSettings = "9600,n,8,1";
  bool inBootLoader = false;
  std::string identity = "PN:VFD2X20 V1.03";  // answer to the identity query
  std::string bootIdentity = "ISP V2.0";       // answer to the boot identity query
  uint8_t variant = 0;
  // data bits, baud, parity, character set, code page, command type, _DisInfo
  std::array<uint8_t, 7> settings = {'8', '1', '0', 3, 5, '0', 1};
  std::array<uint8_t, 20> message = {'W', 'e', 'l', 'c', 'o', 'm', 'e', ' ', ' ', ' ',
                                     ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::array<uint8_t, 4> defaults = {0, 7, 0, 9};  // DL1 in byte 1, DL2 in byte 3
};

class FakeLinkPort final : public LinkPort {
 public:
  enum class Op { kOpen, kSetTimeouts, kApply, kPurge, kRaiseDtr, kWrite, kRead, kClose, kSleep };
  struct Call {
    Op op;
    LinkHandle handle = kInvalidLink;
    std::string text;            // port name (open), settings text (apply)
    std::vector<uint8_t> bytes;  // written, or read
    SerialTimeouts timeouts;
    unsigned flags = 0;          // purge flags
    size_t n = 0;                // bytes asked for (read)
    int ms = -1;                 // capMs of a transfer, the wait of a read within, or the sleep
    bool within = false;         // a read within a wait (ReadWithin)
  };

  // What the ports hold: a display, or nothing (a port without a display).
  std::vector<std::string> ports;
  std::map<std::string, FakeDisplay> displays;
  std::set<std::string> unopenable;       // Open fails (busy)
  std::set<std::string> refusedSettings;  // ApplySettings fails for these texts
  bool setTimeoutsFails = false;
  bool writesFail = false;                // every Write transfers nothing
  // Answers ahead of the display model: given the port and the frame written, a value
  // replaces the model's answer (noise, short answers, go-ahead bytes).
  std::function<std::optional<std::vector<uint8_t>>(const std::string& port,
                                                    const std::vector<uint8_t>& frame)>
      script;

  std::vector<std::string> ListPorts() override {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return ports;
  }
  LinkHandle Open(const std::string& name, OpenFailure* why = nullptr) override;
  bool SetTimeouts(LinkHandle h, const SerialTimeouts& t) override;
  bool ApplySettings(LinkHandle h, std::string_view settingsText) override;
  bool Purge(LinkHandle h, unsigned flags) override;
  bool RaiseDtr(LinkHandle h) override;
  size_t Write(LinkHandle h, const uint8_t* data, size_t n, int capMs = -1) override;
  size_t Read(LinkHandle h, uint8_t* buffer, size_t n, int capMs = -1) override;
  // Recorded as a read with ms = waitMs; returns what is queued at once (nothing arrives
  // later on the fake).
  size_t ReadWithin(LinkHandle h, uint8_t* buffer, size_t n, int waitMs) override;
  void Close(LinkHandle h) override;

  // Bytes waiting to be read on an open handle.
  void QueueInput(LinkHandle h, const std::vector<uint8_t>& bytes);

  Sleeper& sleeper() { return sleeper_; }
  const std::vector<Call>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  std::vector<Call> CallsOf(Op op) const;
  std::vector<std::vector<uint8_t>> Written() const;
  std::vector<std::string> Applied() const;
  // The settings applied on the lines opened on one port, in order.
  std::vector<std::string> AppliedOn(const std::string& port) const;
  std::vector<int> Sleeps() const;
  // One line per call: "open ttyUSB0", "timeouts 3/3/2/3/2", "apply 9600,n,8,1",
  // "purge rx" / "purge all", "dtr", "write 02 F5 01 00 00", "read 20" (a read within a wait:
  // "read 20 within 500"), "sleep 200", "close".
  std::vector<std::string> Transcript() const;
  size_t OpenHandles() const { return lines_.size(); }
  // The line settings the computer's side last applied to h ("" before any).
  std::string LineOf(LinkHandle h) const;

 private:
  struct Line {
    std::string port;
    std::string settings;  // normalised: lower case
    std::deque<uint8_t> input;
  };
  class RecordingSleeper final : public Sleeper {
   public:
    RecordingSleeper(std::vector<Call>& calls, std::recursive_mutex& mutex)
        : calls_(calls), mutex_(mutex) {}
    void SleepMs(int ms) override;

   private:
    std::vector<Call>& calls_;
    std::recursive_mutex& mutex_;
  };

  Call& Record(Op op, LinkHandle h);
  std::vector<uint8_t> Answer(Line& line, const std::vector<uint8_t>& frame);

  mutable std::recursive_mutex mutex_;  // every call and the record
  std::vector<Call> calls_;
  RecordingSleeper sleeper_{calls_, mutex_};
  std::map<LinkHandle, Line> lines_;
  LinkHandle nextHandle_ = 100;
};

// "9600,E,7,1" -> "9600,e,7,1"
std::string NormalisedSettings(std::string_view text);

// "02 F5 01 00 00"
std::string Hex(const std::vector<uint8_t>& bytes);

// "3/3/2/3/2": read interval, read multiplier, read constant, write multiplier and constant
std::string TimeoutsText(const SerialTimeouts& t);

}  // namespace vfd::test
