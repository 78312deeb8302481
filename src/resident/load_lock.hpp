#pragma once

#include <cstdint>

// The loads of the plugin, as the resident library's tasks and callbacks see them: each load has
// a serial number, and a task enters the plugin only while the load it was made for is the
// current one. A reader-writer lock guards the current load: tasks acquire it shared while they
// run plugin code, and ending a load acquires it exclusively, so it waits for them.
namespace resident {

void BeginLoad();
void EndLoad(bool process_ending);
// The current load, 0 when none is.
std::uint64_t CurrentLoad();
// Whether `load` is the current load. Without a SharedLoadLock the answer may change at once.
bool IsCurrentLoad(std::uint64_t load);

// Holds the load lock shared for as long as it lives, so that tasks on several threads run side
// by side while ending a load waits for all of them.
class SharedLoadLock {
 public:
  explicit SharedLoadLock(std::uint64_t load);
  ~SharedLoadLock();
  SharedLoadLock(const SharedLoadLock&) = delete;
  SharedLoadLock& operator=(const SharedLoadLock&) = delete;

  // Whether `load` is current; it stays so while this lock is held.
  [[nodiscard]] bool LoadIsCurrent() const { return current_; }

 private:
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

}  // namespace resident
