#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "common/thread_annotations.hpp"
#include "platform/cpu_relax.hpp"

namespace cradlebond {

// A mutex, named as a capability so that clang can check what it guards, with two ways in.
// Lock (the chat thread's membership tests) goes ahead of a thread waiting in LockAfterOthers
// (a refresh's replacement), for at most kHeadStart holds in a row; then the waiting thread
// has the next hold. So a test waits for at most one replacement, a replacement is never shut
// out, and a chat thread that tests again and again while lists are replaced reads the ids from
// its own cache for most of its tests, instead of fetching the other thread's new copy of the
// list at every test, as a mutex that alternates strictly would make it.
class CAPABILITY("mutex") Mutex {
 public:
  static constexpr std::uint32_t kHeadStart = 32;

  constexpr Mutex() noexcept = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock() ACQUIRE() {
    Waiter waiter;
    std::uint32_t state = state_.load(std::memory_order_relaxed);
    while (true) {
      const bool others_wait = (state & kWaitingMask) != 0;
      if ((state & kHeld) == 0 && (!others_wait || (state >> kLeadShift) < kHeadStart)) {
        const std::uint32_t taken = (state | kHeld) + (others_wait ? kOneLeadHold : 0);
        if (state_.compare_exchange_weak(state, taken, std::memory_order_acquire,
                                         std::memory_order_relaxed)) {
          return;
        }
        continue;
      }
      waiter.Pause(state);
      state = state_.load(std::memory_order_relaxed);
    }
  }

  void LockAfterOthers() ACQUIRE() {
    Waiter waiter;
    int free_spins = 0;
    std::uint32_t state = state_.fetch_add(kOneWaiting, std::memory_order_relaxed) + kOneWaiting;
    while (true) {
      if ((state & kHeld) == 0) {
        if ((state >> kLeadShift) < kHeadStart && free_spins < kSpinsForLockToComeBack) {
          ++free_spins;
          platform::CpuRelax();
          state = state_.load(std::memory_order_relaxed);
          continue;
        }
        // Leaves the waiters and gives Lock a new head start for whoever waits next.
        const std::uint32_t taken = ((state - kOneWaiting) & ~kLeadMask) | kHeld;
        if (state_.compare_exchange_weak(state, taken, std::memory_order_acquire,
                                         std::memory_order_relaxed)) {
          return;
        }
        continue;
      }
      waiter.Pause(state);
      state = state_.load(std::memory_order_relaxed);
    }
  }

  void Unlock() RELEASE() { state_.fetch_and(~kHeld, std::memory_order_release); }

 private:
  // Bit 0: held. Bits 1-15: threads in LockAfterOthers. Bits 16-31: holds that Lock has taken
  // while one of them waited.
  static constexpr std::uint32_t kHeld = 1;
  static constexpr std::uint32_t kOneWaiting = 1U << 1;
  static constexpr std::uint32_t kWaitingMask = 0x7FFFU << 1;
  static constexpr int kLeadShift = 16;
  static constexpr std::uint32_t kOneLeadHold = 1U << kLeadShift;
  static constexpr std::uint32_t kLeadMask = 0xFFFFU << kLeadShift;
  // Some tens of microseconds: longer than a replacement of a list of a few thousand ids.
  static constexpr int kSpinsBeforeYielding = 2048;
  // Half a microsecond: a thread that tests again and again is back sooner; with nobody
  // testing, a replacement waits no longer than this.
  static constexpr int kSpinsForLockToComeBack = 16;

  // Paces a waiter's looks at the state. Waiters never sleep: a sleeping thread may be woken a
  // scheduler slice late, and while Lock waits for LockAfterOthers to take its turn, that delay
  // would fall on the chat thread. A waiter that has seen no change for a while lets other
  // threads run between its looks; every change makes it spin again, so that a thread waiting
  // for its turn after a run of short holds is there when its turn comes.
  class Waiter {
   public:
    void Pause(std::uint32_t state) {
      if (state != seen_) {
        seen_ = state;
        spins_ = 0;
      }
      if (spins_ < kSpinsBeforeYielding) {
        ++spins_;
        platform::CpuRelax();
      } else {
        std::this_thread::yield();
      }
    }

   private:
    std::uint32_t seen_ = 0;
    int spins_ = 0;
  };

  std::atomic<std::uint32_t> state_{0};
};

// Holds a Mutex, taken with Lock, for the rest of the scope, on every way out of it.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~MutexLock() RELEASE() { mutex_.Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

// The same, taken with LockAfterOthers.
class SCOPED_CAPABILITY MutexLockAfterOthers {
 public:
  explicit MutexLockAfterOthers(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) {
    mutex_.LockAfterOthers();
  }
  ~MutexLockAfterOthers() RELEASE() { mutex_.Unlock(); }
  MutexLockAfterOthers(const MutexLockAfterOthers&) = delete;
  MutexLockAfterOthers& operator=(const MutexLockAfterOthers&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace cradlebond
