// The member-list lock: whole exclusion across both ways in, and a bounded wait for a
// replacement while the chat thread keeps testing.
#include "common/mutex.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using cradlebond::Mutex;

TEST(MutexTest, NoTwoHoldsOverlapWhicheverWayTheyWereTaken) {
  constexpr int kHoldsPerThread = 20'000;
  Mutex mutex;
  int inside = 0;
  int total = 0;
  std::atomic<int> overlaps{0};
  const auto hold_repeatedly = [&](bool after_others) {
    for (int i = 0; i < kHoldsPerThread; ++i) {
      after_others ? mutex.LockAfterOthers() : mutex.Lock();
      if (++inside != 1) {
        overlaps.fetch_add(1);
      }
      ++total;
      --inside;
      mutex.Unlock();
    }
  };
  std::vector<std::thread> threads;
  for (const bool after_others : {false, false, true, true}) {
    threads.emplace_back(hold_repeatedly, after_others);
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(total, 4 * kHoldsPerThread);
}

TEST(MutexTest, AReplacementWaitsForNoMoreThanTheHeadStartOfATestingThread) {
  Mutex mutex;
  std::atomic<bool> replaced{false};
  int holds = 0;
  int holds_before_replacement = -1;
  mutex.Lock();
  std::thread replacer([&] {
    cradlebond::MutexLockAfterOthers lock(mutex);
    holds_before_replacement = holds;
    replaced.store(true);
  });
  // Long enough for the replacer to be waiting before the testing starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  mutex.Unlock();
  while (!replaced.load()) {
    cradlebond::MutexLock lock(mutex);
    ++holds;
  }
  replacer.join();
  EXPECT_GE(holds_before_replacement, 0);
  EXPECT_LE(holds_before_replacement, static_cast<int>(Mutex::kHeadStart));
}

}  // namespace
