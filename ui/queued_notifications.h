// The window side of WorkerNotifications: every call, made on the worker thread, is queued
// to the receiver's thread (the window's) and delivered there one at a time, in the order made.
// The worker never waits for the window; a call still queued when the receiver is destroyed
// is dropped.
#pragma once

#include <QObject>
#include <functional>

#include "device/link_events.h"

namespace vfd {

class QueuedNotifications final : public WorkerNotifications {
 public:
  using Handler = std::function<void(int code, float fraction)>;

  // handler runs on receiver's thread.
  QueuedNotifications(QObject& receiver, Handler handler)
      : receiver_(receiver), handler_(std::move(handler)) {}

  void Notify(int code, float fraction) override {
    QMetaObject::invokeMethod(
        &receiver_, [handler = handler_, code, fraction] { handler(code, fraction); },
        Qt::QueuedConnection);
  }

 private:
  QObject& receiver_;
  const Handler handler_;
};

}  // namespace vfd
