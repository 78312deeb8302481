#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A linear scan for one 64-bit value, with the widest compares this processor and this build can
// use. Which scan is fastest depends on the processor and on what the target's compiler can
// emit safely, so the choice lives here beside the other differences between targets.
namespace platform {

// True when `value` equals one of the `count` values from `values` (which may be null when
// `count` is 0). Reads nothing outside them and allocates nothing.
[[nodiscard]] bool ContainsValue(const std::uint64_t* values, std::size_t count,
                                 std::uint64_t value) noexcept;

// One way of scanning, by name, so that tests can hold every scan this machine can run to the
// same answers, and not only the one ContainsValue chose.
struct ValueScan {
  const char* name;
  bool (*contains)(const std::uint64_t* values, std::size_t count, std::uint64_t value) noexcept;
};
[[nodiscard]] std::span<const ValueScan> UsableValueScans() noexcept;

}  // namespace platform
