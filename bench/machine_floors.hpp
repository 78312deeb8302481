#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What this machine can do at best with a sorted list of ids, written without regard to the
// plugin: the floors that its membership test is measured against.
namespace bench {

// std::binary_search over the ids, with nothing around it: no lock, no list of the game's.
// Out of line, as the plugin's test is.
bool BinarySearch(const std::vector<std::uint64_t>& sorted_ids, std::uint64_t value);

// Takes every cache line of the bytes out of every cache level, so that the next read comes
// from memory.
void EvictFromCaches(const void* bytes, std::size_t size);

// Reads twice as many bytes as the last-level cache holds, so that what was in the caches before,
// code and data, has to come from memory again: as a refresh finds them 30 seconds after the last.
void DisplaceCaches();

}  // namespace bench
