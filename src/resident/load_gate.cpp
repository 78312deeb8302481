#include "resident/load_gate.hpp"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace resident {
namespace {

// Never destroyed: at process exit a worker thread may still be running a task while the
// library's static objects are destroyed.
struct Gate {
  std::shared_mutex mutex;
  std::uint64_t last_load = 0;  // under an exclusive hold
  std::atomic<std::uint64_t> open_load{0};
};

Gate& TheGate() {
  static auto* gate = new Gate();
  return *gate;
}

}  // namespace

void OpenLoad() {
  Gate& gate = TheGate();
  const std::unique_lock lock(gate.mutex);
  gate.open_load.store(++gate.last_load);
}

void CloseLoad(bool process_ending) {
  Gate& gate = TheGate();
  if (process_ending) {
    // No other thread runs any more, but one may have been ended while it held the gate.
    gate.open_load.store(0);
    return;
  }
  const std::unique_lock lock(gate.mutex);
  gate.open_load.store(0);
}

std::uint64_t CurrentLoad() { return TheGate().open_load.load(); }

bool LoadIsOpen(std::uint64_t load) { return load != 0 && load == CurrentLoad(); }

GateHold::GateHold(std::uint64_t load) {
  Gate& gate = TheGate();
  gate.mutex.lock_shared();
  open_ = resident::LoadIsOpen(load);
}

GateHold::~GateHold() { TheGate().mutex.unlock_shared(); }

}  // namespace resident
