// Notifications from a worker thread reach the window's thread, in the order they were made.
#include "ui/queued_notifications.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <thread>
#include <utility>
#include <vector>

namespace vfd {
namespace {

TEST(QueuedNotificationsTest, DeliveredOnTheWindowThreadInOrder) {
  QObject window;
  const std::thread::id windowThread = std::this_thread::get_id();
  std::vector<std::pair<int, float>> received;
  bool allOnWindowThread = true;
  // The callback records whether each call ran on the thread that made the window, and keeps the
  // calls in the order they arrive.
  QueuedNotifications notifications(window, [&](int code, float fraction) {
    allOnWindowThread = allOnWindowThread && std::this_thread::get_id() == windowThread;
    received.emplace_back(code, fraction);
  });

  constexpr int kCalls = 200;
  // 200 notifications with codes cycling through 6 to 16 and fractions rising from 0; for i = 13
  // the call is Notify(8, 0.065).
  std::thread worker([&] {
    for (int i = 0; i < kCalls; ++i) notifications.Notify(6 + i % 11, static_cast<float>(i) / kCalls);
  });
  worker.join();
  EXPECT_TRUE(received.empty()) << "nothing runs on the worker thread";

  // Only running the window thread's event loop delivers the queued calls, and this one pass must
  // deliver all 200.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  ASSERT_EQ(received.size(), static_cast<size_t>(kCalls));
  for (int i = 0; i < kCalls; ++i) {
    EXPECT_EQ(received[static_cast<size_t>(i)].first, 6 + i % 11) << i;
    EXPECT_FLOAT_EQ(received[static_cast<size_t>(i)].second, static_cast<float>(i) / kCalls) << i;
  }
  EXPECT_TRUE(allOnWindowThread);
}

}  // namespace
}  // namespace vfd
