#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// A minimal game for testing the engine containers alone: only the allocator exists, and it
// writes down every call so that tests can check the exact sizes asked for.
namespace recording_game {

struct AllocatorCall {
  std::string function;  // "Malloc", "Realloc" or "Free"
  std::uint64_t bytes;   // 0 for Free
  bool operator==(const AllocatorCall&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const AllocatorCall& call) {
    return out << call.function << "(" << call.bytes << ")";
  }
};

std::vector<AllocatorCall>& Calls();
std::int64_t OutstandingBlocks();
void Reset();

}  // namespace recording_game
