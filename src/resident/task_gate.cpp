#include "resident/task_gate.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>

namespace resident {
namespace {

// Serial numbers of loads; 0 means that no load is open.
std::uint64_t last_load = 0;
std::atomic<std::uint64_t> open_load{0};
// Forwarding holds it shared, so tasks on several threads run side by side; opening and
// closing a load hold it exclusively, so closing waits for every forwarding call to return.
std::shared_mutex gate;

}  // namespace

const void* Anchor() { return &gate; }

void OpenLoad() {
  std::unique_lock lock(gate);
  open_load.store(++last_load);
}

void CloseLoad() {
  std::unique_lock lock(gate);
  open_load.store(0);
}

std::function<void()> MakeTask(PluginFunction target) {
  // Read without the gate: a forwarding task may itself make tasks.
  const std::uint64_t load = open_load.load();
  return [target, load] {
    std::shared_lock lock(gate);
    if (load != 0 && load == open_load.load()) {
      target();
    }
  };
}

}  // namespace resident
