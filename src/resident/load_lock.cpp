#include "resident/load_lock.hpp"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace resident {
namespace {

// Never destroyed: at process exit a worker thread may still be running a task while the
// library's static objects are destroyed.
struct LoadLock {
  std::shared_mutex mutex;
  std::uint64_t last_load = 0;                 // guarded by `mutex`, held exclusively
  std::atomic<std::uint64_t> current_load{0};  // written with `mutex` held exclusively
};

LoadLock& TheLoadLock() {
  static auto* lock = new LoadLock();
  return *lock;
}

}  // namespace

void BeginLoad() {
  LoadLock& loads = TheLoadLock();
  const std::unique_lock lock(loads.mutex);
  loads.current_load.store(++loads.last_load);
}

void EndLoad(bool process_ending) {
  LoadLock& loads = TheLoadLock();
  if (process_ending) {
    // No other thread runs any more, but one may have been ended while it held the lock.
    loads.current_load.store(0);
    return;
  }
  const std::unique_lock lock(loads.mutex);
  loads.current_load.store(0);
}

std::uint64_t CurrentLoad() { return TheLoadLock().current_load.load(); }

bool IsCurrentLoad(std::uint64_t load) { return load != 0 && load == CurrentLoad(); }

SharedLoadLock::SharedLoadLock(std::uint64_t load) {
  TheLoadLock().mutex.lock_shared();
  current_ = IsCurrentLoad(load);
}

SharedLoadLock::~SharedLoadLock() { TheLoadLock().mutex.unlock_shared(); }

}  // namespace resident
