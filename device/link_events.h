// SPDX-License-Identifier: GPL-3.0-or-later
// What the device link and its worker threads tell the window while they work. The core never
// shows anything: ui/ implements these, and the core runs without them (null) in headless code
// and tests.
#pragma once

#include <array>
#include <string>

namespace vfd {

// The progress window: a percentage and a status text. The window processes its pending
// messages inside ShowProgress, which keeps it alive during a scan.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void ShowProgress(int percent, const std::string& text) = 0;
};

// The command-type choice list of the configuration page, refilled by every settings read
// with the eight entries ("0=POS", ...) of the display's variant.
class CommandTypeSink {
 public:
  virtual ~CommandTypeSink() = default;
  virtual void RefillCommandTypes(const std::array<std::string, 8>& entries) = 0;
};

// Notifications from a worker thread (the firmware programming thread): a code and a
// fraction 0..1. Contract: Notify is called on the worker thread, one call at a time, in the
// order the worker means them. The window side must not touch widgets or show boxes inside
// it: it queues each call to the window thread (queued invocation), which delivers them in
// the order they were made, and returns at once. The worker may end right after its last
// call; the queued calls still arrive.
class WorkerNotifications {
 public:
  virtual ~WorkerNotifications() = default;
  virtual void Notify(int code, float fraction) = 0;
};

}  // namespace vfd
