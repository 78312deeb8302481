#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace cradlebond {

// A small set of names, each let through once, from any thread and without a lock. Names are
// kept by pointer and must outlive the set; two pointers to the same text count as one name.
// Made for the plugin's own fixed names: once `kSlots` names are in, no further name is let
// through, so whatever is reported per name stays bounded.
class OnceNames {
 public:
  static constexpr std::size_t kSlots = 32;

  constexpr OnceNames() noexcept = default;
  OnceNames(const OnceNames&) = delete;
  OnceNames& operator=(const OnceNames&) = delete;

  // True for the first offer of `name`, false for every later one.
  bool FirstTime(const char* name) noexcept {
    for (std::atomic<const char*>& slot : slots_) {
      const char* held = slot.load(std::memory_order_acquire);
      if (held == nullptr && slot.compare_exchange_strong(held, name, std::memory_order_acq_rel)) {
        return true;
      }
      // `held` is the slot's name now, whether it was there or another thread just put it.
      if (held == name || std::strcmp(held, name) == 0) {
        return false;
      }
    }
    return false;
  }

 private:
  std::array<std::atomic<const char*>, kSlots> slots_{};
};

}  // namespace cradlebond
