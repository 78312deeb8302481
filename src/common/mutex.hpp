#pragma once

#include <mutex>

#include "common/thread_annotations.hpp"

namespace cradlebond {

// std::mutex, named as a capability so that clang can check what it guards.
class CAPABILITY("mutex") Mutex {
 public:
  // Not declared constexpr: with winpthreads std::mutex's constructor is not, and where it is,
  // this defaulted one is constexpr without saying so.
  Mutex() noexcept = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock() ACQUIRE() { mutex_.lock(); }
  void Unlock() RELEASE() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
};

// Holds a Mutex for the rest of the scope, on every way out of it.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~MutexLock() RELEASE() { mutex_.Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace cradlebond
