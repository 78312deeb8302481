#include "resident/task_gate.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>

namespace {

// Serial numbers of loads; 0 means that no load is open.
std::uint64_t last_load = 0;
std::atomic<std::uint64_t> open_load{0};
// Forwarding holds it shared, so tasks on several threads run side by side; opening and
// closing a load hold it exclusively, so closing waits for every forwarding call to return.
std::shared_mutex gate;

}  // namespace

extern "C" {

void CradlebondOpenLoad() {
  std::unique_lock lock(gate);
  open_load.store(++last_load);
}

void CradlebondCloseLoad() {
  std::unique_lock lock(gate);
  open_load.store(0);
}

void CradlebondMakeTask(void (*target)(), std::function<void()>* task) {
  // Read without the gate: a forwarding task may itself make tasks.
  const std::uint64_t load = open_load.load();
  *task = [target, load] {
    std::shared_lock lock(gate);
    if (load != 0 && load == open_load.load()) {
      target();
    }
  };
}

}  // extern "C"
