#pragma once

#include <cstdint>

// The loads of the plugin, as the resident library's tasks see them: each load has a serial
// number, and a task enters the plugin only while the load it was made for is open.
namespace resident {

void OpenLoad();
void CloseLoad(bool process_ending);
// The load open now, 0 when none is.
std::uint64_t CurrentLoad();
// Whether `load` is the load open now. Without a GateHold the answer may change at once.
bool LoadIsOpen(std::uint64_t load);

// Holds the gate for as long as it lives, shared with other holds, so that tasks on several
// threads run side by side while a close waits for all of them.
class GateHold {
 public:
  explicit GateHold(std::uint64_t load);
  ~GateHold();
  GateHold(const GateHold&) = delete;
  GateHold& operator=(const GateHold&) = delete;

  // Whether the load is open; it stays so while this hold lives.
  [[nodiscard]] bool LoadIsOpen() const { return open_; }

 private:
  bool open_;
};

// Runs `step` under the gate if `load` is open; false (without running it) if it is closed.
template <class Step>
bool RunWhileOpen(std::uint64_t load, Step&& step) {
  const GateHold hold(load);
  if (!hold.LoadIsOpen()) {
    return false;
  }
  step();
  return true;
}

}  // namespace resident
