#include "resident/load_lock.hpp"

#include <atomic>
#include <mutex>
#include <shared_mutex>

#include "platform/thread_value.hpp"
#include "resident/kept_records.hpp"
#include "resident/resident_interface.hpp"

namespace cradlebond::resident {
namespace {

// Never destroyed: at process exit a host's thread may still be running a task while the
// library's static objects are destroyed.
struct LoadLock {
  std::shared_mutex mutex;
  std::uint64_t last_load = 0;                 // guarded by `mutex`, held exclusively
  std::atomic<std::uint64_t> current_load{0};  // 0 as soon as an end is asked
  std::atomic<std::uint32_t> noted{0};         // Reentry bits seen in this load
  std::atomic<std::uint32_t> taken{0};         // those of them handed out
};

LoadLock& TheLoadLock() {
  static auto* lock = new LoadLock();
  return *lock;
}

// Whether this thread holds `mutex` shared. At most one hold a thread asks the lock for is
// outstanding; the holds nested in it share it.
THREAD_VALUE bool holds_shared = false;

void Note(Reentry kind) {
  TheLoadLock().noted.fetch_or(static_cast<std::uint32_t>(kind), std::memory_order_relaxed);
}

// A writer on a thread that holds the lock shared would wait for itself: the hold is given up.
// The code that held it goes on running, but no step it enters from now on finds its load
// current.
bool GiveUpOwnHold() {
  if (!holds_shared) {
    return false;
  }
  holds_shared = false;
  TheLoadLock().mutex.unlock_shared();
  return true;
}

}  // namespace

void BeginLoad() {
  LoadLock& loads = TheLoadLock();
  GiveUpOwnHold();
  const std::unique_lock lock(loads.mutex);
  loads.noted.store(0);
  loads.taken.store(0);
  loads.current_load.store(++loads.last_load);
}

void EndLoad(bool process_ending) {
  LoadLock& loads = TheLoadLock();
  // Before the wait, so that nothing enters while the running steps finish: a writer-preferring
  // lock keeps new holds out anyway, a reader-preferring one would let them in all along.
  loads.current_load.store(0);
  if (process_ending) {
    // No other thread runs any more, but one may have been ended while it held the lock.
    return;
  }
  if (GiveUpOwnHold()) {
    Note(Reentry::kEndInsideCall);
  }
  // Waits for the holds of the other threads.
  const std::unique_lock lock(loads.mutex);
}

std::uint64_t CurrentLoad() { return TheLoadLock().current_load.load(); }

bool IsCurrentLoad(std::uint64_t load) { return load != 0 && load == CurrentLoad(); }

std::uint32_t TakeReentries() {
  LoadLock& loads = TheLoadLock();
  const std::uint32_t noted = loads.noted.load(std::memory_order_relaxed);
  if ((noted & ~loads.taken.load(std::memory_order_relaxed)) == 0) {
    return 0;
  }
  return noted & ~loads.taken.fetch_or(noted);
}

bool HoldsLoadLock() { return holds_shared; }

SharedLoadLock::SharedLoadLock(std::uint64_t load) : acquired_(!holds_shared) {
  if (acquired_) {
    TheLoadLock().mutex.lock_shared();
    holds_shared = true;
  } else {
    Note(Reentry::kNestedCall);
  }
  current_ = IsCurrentLoad(load);
}

SharedLoadLock::~SharedLoadLock() {
  if (!acquired_) {
    return;
  }
  // An end of the load inside may have given the hold up already.
  if (holds_shared) {
    holds_shared = false;
    TheLoadLock().mutex.unlock_shared();
  }
  WriteKeptRecords();
}

}  // namespace cradlebond::resident
