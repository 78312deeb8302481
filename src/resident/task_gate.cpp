#include "resident/task_gate.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "platform/dynamic_library.hpp"

namespace {

// Serial numbers of loads; 0 means that no load is open.
std::uint64_t last_load = 0;
std::atomic<std::uint64_t> open_load{0};
// Forwarding holds it shared, so tasks on several threads run side by side; opening and
// closing a load hold it exclusively, so closing waits for every forwarding call to return.
std::shared_mutex gate;

bool IsOpen(std::uint64_t load) { return load != 0 && load == open_load.load(); }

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
    if (IsOpen(load)) {
      target();
    }
  };
}

void CradlebondMakeBindingTask(void (*target)(void* function, const char* error),
                               const char* library, const char* symbol,
                               std::function<void()>* task) {
  const std::uint64_t load = open_load.load();
  *task = [target, load, library_name = std::string(library), symbol_name = std::string(symbol)] {
    // Read without the gate, only to spare closed loads the binding; the gate decides below.
    if (!IsOpen(load)) {
      return;
    }
    std::string error;
    const platform::LibraryHandle bound = platform::OpenLibrary(library_name, error);
    void* function = nullptr;
    if (bound != nullptr) {
      function = platform::FindSymbol(bound, symbol_name.c_str());
      if (function == nullptr) {
        error = "it has no function " + symbol_name;
      }
    }
    {
      std::shared_lock lock(gate);
      if (IsOpen(load)) {
        target(function, error.c_str());
      }
    }
    platform::CloseLibrary(bound);
  };
}

}  // extern "C"
