#pragma once

#include <mutex>

#include "common/thread_annotations.hpp"
#include "platform/processor_hints.hpp"

namespace cradlebond {

// std::mutex, named as a capability so that clang checks what it guards (CRADLEBOND_GUARDED_BY
// beside the data, CRADLEBOND_REQUIRES on functions that expect it held). The standard type carries
// no annotations, and clang can only check a lock that it knows by name.
class CRADLEBOND_CAPABILITY("mutex") Mutex {
 public:
  // Constant where std::mutex's constructor is (libstdc++ on Linux). The Microsoft STL before
  // 17.10 and mingw-w64's libstdc++ set the lock up at run time, where the keyword constexpr
  // would not compile.
  Mutex() noexcept = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // A holder keeps the lock for one lookup or for two arrays changing places, far less time
  // than a sleep and the wake-up after it: a taker that finds it held asks again for a few
  // microseconds before it sleeps, so that a chat command that meets a refresh waits for the
  // exchange and not for the scheduler. A holder that was preempted still costs a waiter no
  // more than that.
  void Lock() CRADLEBOND_ACQUIRE() {
    for (int tries = 0; tries < kTriesBeforeSleeping; ++tries) {
      if (mutex_.try_lock()) {
        return;
      }
      platform::PauseInSpin();
    }
    mutex_.lock();
  }
  void Unlock() CRADLEBOND_RELEASE() { mutex_.unlock(); }

 private:
  static constexpr int kTriesBeforeSleeping = 64;
  std::mutex mutex_;
};

// Holds a Mutex for the rest of the scope, on every way out of it.
class CRADLEBOND_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) CRADLEBOND_ACQUIRE(mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~MutexLock() CRADLEBOND_RELEASE() { mutex_.Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace cradlebond
