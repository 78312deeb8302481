// The member-list lock: whole exclusion, whether it is held through the scoped hold or taken
// and given back by hand.
#include "common/mutex.hpp"

#include <gtest/gtest.h>

#include <atomic>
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
  const auto count_inside = [&] {
    if (++inside != 1) {
      overlaps.fetch_add(1);
    }
    ++total;
    --inside;
  };
  const auto hold_repeatedly = [&](bool scoped) {
    for (int i = 0; i < kHoldsPerThread; ++i) {
      if (scoped) {
        const cradlebond::MutexLock lock(mutex);
        count_inside();
      } else {
        mutex.Lock();
        count_inside();
        mutex.Unlock();
      }
    }
  };
  std::vector<std::thread> threads;
  for (const bool scoped : {false, false, true, true}) {
    threads.emplace_back(hold_repeatedly, scoped);
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(total, 4 * kHoldsPerThread);
}

}  // namespace
