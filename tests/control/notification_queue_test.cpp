// SPDX-License-Identifier: GPL-3.0-or-later
// The programming thread's notifications reach the receiving thread in the order they were
// made: taken blocking one by one (a run without a window) or all at once after a wake-up
// (the window).
#include "control/notification_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace vfd {
namespace {

using std::chrono::milliseconds;

constexpr int kCalls = 200;
int CodeOf(int i) { return 6 + i % 11; }
float FractionOf(int i) { return static_cast<float>(i) / kCalls; }

void ExpectInOrder(const std::vector<Notification>& received) {
  ASSERT_EQ(received.size(), static_cast<size_t>(kCalls));
  for (int i = 0; i < kCalls; ++i) {
    EXPECT_EQ(received[static_cast<size_t>(i)].code, CodeOf(i)) << i;
    EXPECT_FLOAT_EQ(received[static_cast<size_t>(i)].fraction, FractionOf(i)) << i;
  }
}

TEST(NotificationQueueTest, AWaitingReceiverTakesEveryNotificationInOrder) {
  NotificationQueue queue;
  std::thread worker([&] {
    for (int i = 0; i < kCalls; ++i) queue.Notify(CodeOf(i), FractionOf(i));
  });
  std::vector<Notification> received;
  while (received.size() < static_cast<size_t>(kCalls)) {
    const auto next = queue.WaitNext(milliseconds(10000));
    ASSERT_TRUE(next.has_value()) << "notification " << received.size() << " never came";
    received.push_back(*next);
  }
  worker.join();
  ExpectInOrder(received);
  EXPECT_FALSE(queue.WaitNext(milliseconds(1)).has_value()) << "nothing is delivered twice";
}

// The wake-up runs on the worker after each notification; the receiver takes what has come.
TEST(NotificationQueueTest, AWokenReceiverTakesWhatArrivedInOrder) {
  NotificationQueue queue;
  std::atomic<int> wakes{0};
  queue.SetWake([&] { ++wakes; });
  std::thread worker([&] {
    for (int i = 0; i < kCalls; ++i) queue.Notify(CodeOf(i), FractionOf(i));
  });
  worker.join();
  EXPECT_EQ(wakes.load(), kCalls);
  ExpectInOrder(queue.TakeAll());
  EXPECT_TRUE(queue.TakeAll().empty());
}

}  // namespace
}  // namespace vfd
