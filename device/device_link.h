// SPDX-License-Identifier: GPL-3.0-or-later
// The one link object: it owns the open line to the display (nobody else keeps its handle),
// remembers what the display said about itself, and carries the services every exchange uses
// (the link port, the pacing sleeper, the window's sinks).
//
// Ownership. The line is opened and closed only here (Open, Take, Close); everything else
// asks Handle() at the moment it transfers and never stores the number. A worker thread that
// needs the line (the firmware programming thread) borrows it with Lend() and returns it with
// GiveBack(); while it is lent the window side sees no link (Available() is false, so its
// exchanges answer NOT_CONNECT), and only the borrower transfers on it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "device/link_events.h"
#include "device/stop_request.h"
#include "platform/link_port.h"
#include "platform/sleeper.h"

namespace vfd {

class DeviceLink;
class LineMemory;

// The line while a worker thread has it. Move-only; give it back with DeviceLink::GiveBack
// (a loan dropped without that is given back by its destructor).
class LinkLoan {
 public:
  LinkLoan() = default;
  LinkLoan(LinkLoan&& other) noexcept;
  LinkLoan& operator=(LinkLoan&& other) noexcept;
  LinkLoan(const LinkLoan&) = delete;
  LinkLoan& operator=(const LinkLoan&) = delete;
  ~LinkLoan();

  // False for an empty loan (no line was open when it was asked for).
  explicit operator bool() const { return link_ != nullptr; }

 private:
  friend class DeviceLink;
  explicit LinkLoan(DeviceLink* link) : link_(link) {}
  DeviceLink* link_ = nullptr;
};

class DeviceLink {
 public:
  DeviceLink(LinkPort& p, Sleeper& s) : port(p), sleeper(s) {}
  ~DeviceLink();  // closes the line it still holds
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  LinkPort& port;
  Sleeper& sleeper;
  ProgressSink* progress = nullptr;         // may be null
  CommandTypeSink* commandTypes = nullptr;  // may be null
  // Where the scan remembers the line settings at which a display answered, and looks them up
  // to try them first. Null: the probe keeps the prescribed order alone.
  LineMemory* lineMemory = nullptr;
  // Asked at frame boundaries: a transfer in progress ends after its frame on the wire.
  // Null: nothing asks the link to stop.
  const StopRequest* stop = nullptr;
  bool StopRequested() const { return stop != nullptr && stop->Requested(); }

  // --- the line ---
  // Opens portName (closing any line held first); false with the reason in *why.
  bool Open(const std::string& portName, OpenFailure* why = nullptr);
  // Takes over a line that was opened on port (the scan's probe); closes any line held first.
  void Take(LinkHandle handle);
  // Closes the line once; afterwards there is no link. Nothing happens without a line.
  void Close();
  // Gives up the line without closing it, for another link object to Take (the scan hands
  // the line of the probe that found the display to the program's link).
  LinkHandle Release();
  // A line is open (lent or not).
  bool IsOpen() const;
  // A line is open and not lent: the window side may use it.
  bool Available() const;
  // The open line for the transfer about to be made (kInvalidLink without one). Read it
  // for each transfer; never keep it.
  LinkHandle Handle() const;

  // --- the hand-over to a worker thread ---
  // An empty loan when no line is open or it is already lent.
  LinkLoan Lend();
  void GiveBack(LinkLoan loan);
  bool Lent() const;

  // --- what the display said ---
  bool bootMode = false;     // the display answered the boot-loader probe
  int32_t variant = 0;       // answer to the variant query of the last ReadSettings
  std::string versionText;   // "PN:" + firmware text in application mode
  std::string settingsText;  // line-settings text last built by the scan or WriteSettings

 private:
  friend class LinkLoan;
  void Return();

  mutable std::mutex mutex_;  // the handle and the loan may be asked from two threads
  LinkHandle handle_ = kInvalidLink;
  bool lent_ = false;
};

}  // namespace vfd
