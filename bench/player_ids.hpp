#pragma once

#include <cstdint>
#include <vector>

namespace bench {

// `count` consecutive player ids from `first`: a group's members as a permissions plugin lists
// them.
inline std::vector<std::uint64_t> PlayerIds(std::uint64_t first, std::int64_t count) {
  std::vector<std::uint64_t> ids(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ids[i] = first + i;
  }
  return ids;
}

}  // namespace bench
