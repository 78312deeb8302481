#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace cradlebond::game {

// Capacity after adding to an array that must hold `needed` elements. Small first allocations
// get exactly four slots; growth beyond that adds three eighths and a constant, which keeps
// repeated appends amortised without doubling large arrays.
inline std::int32_t GrownCapacity(std::int64_t needed, std::int32_t capacity) {
  constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
  if (needed > limit) {
    throw std::length_error("game array cannot hold more than 2147483647 elements");
  }
  if (capacity == 0 && needed <= 4) {
    return 4;
  }
  const std::int64_t grown = needed + 3 * needed / 8 + 16;
  return static_cast<std::int32_t>(grown < limit ? grown : limit);
}

}  // namespace cradlebond::game
