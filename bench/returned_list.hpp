#pragma once

#include <cstdint>
#include <vector>

#include "host/tarray.hpp"

namespace bench {

// A list as the permissions plugin returns it: fresh storage from the game's allocator, just
// written.
inline TArray<std::uint64_t> Returned(const std::vector<std::uint64_t>& ids) {
  TArray<std::uint64_t> returned;
  returned.Append(ids.data(), static_cast<std::int32_t>(ids.size()));
  return returned;
}

}  // namespace bench
