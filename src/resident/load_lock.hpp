#pragma once

#include <cstdint>

// The loads of the plugin, as the resident library's tasks and callbacks see them: each load has
// a serial number, and a task enters the plugin only while the load it was made for is the
// current one. A reader-writer lock guards the current load: tasks acquire it shared while they
// run plugin code, and ending a load acquires it exclusively, so it waits for them.
//
// Each thread knows whether it holds the lock already, since a host may call back into the
// plugin from inside one of its calls, or unload it from there. A nested hold is granted without
// asking the lock again (a writer-preferring lock, as Windows' is, would otherwise make it wait
// for a writer that waits for the outer hold), and an end of the load on such a thread gives its
// own hold up instead of waiting for it. Both are noted as Reentry kinds for the plugin to report.
namespace cradlebond::resident {

void BeginLoad();
void EndLoad(bool process_ending);
// The current load, 0 when none is.
std::uint64_t CurrentLoad();
// Whether `load` is the current load. Without a SharedLoadLock the answer may change at once.
bool IsCurrentLoad(std::uint64_t load);
// The Reentry kinds seen in this load that have not been taken yet, as bits; each kind is given
// out once a load.
std::uint32_t TakeReentries();
// Whether the calling thread holds the lock shared, directly or through a nested hold.
bool HoldsLoadLock();

// Holds the load lock shared for as long as it lives, so that tasks on several threads run side
// by side while ending a load waits for all of them. The outermost hold of a thread writes, once
// released, the records the plugin kept meanwhile (kept_records.hpp).
class SharedLoadLock {
 public:
  explicit SharedLoadLock(std::uint64_t load);
  ~SharedLoadLock();
  SharedLoadLock(const SharedLoadLock&) = delete;
  SharedLoadLock& operator=(const SharedLoadLock&) = delete;

  // Whether `load` was current when the lock was taken. An end of the load may be asked while
  // it is held, but it waits for this lock, unless it is asked on this same thread.
  [[nodiscard]] bool LoadIsCurrent() const { return current_; }

 private:
  bool acquired_;  // this one asked the lock; a nested one did not
  bool current_;
};

// Runs `step` with the load lock held shared if `load` is current; false (without running it)
// once that load has ended.
template <class Step>
bool RunIfCurrent(std::uint64_t load, Step&& step) {
  const SharedLoadLock lock(load);
  if (!lock.LoadIsCurrent()) {
    return false;
  }
  step();
  return true;
}

}  // namespace cradlebond::resident
