#pragma once

#include <cstdint>

#include "host/game_members.hpp"

namespace cradlebond::game {
inline constexpr NamedFunction<void*(std::uint64_t bytes, std::uint32_t alignment)> kMalloc{
    "FMemory.Malloc"};
// No alignment is passed: the game's resize keeps the block's alignment.
inline constexpr NamedFunction<void*(void* block, std::uint64_t bytes)> kRealloc{"FMemory.Realloc"};
inline constexpr NamedFunction<void(void* block)> kFree{"FMemory.Free"};
// Looked up while the process-wide values are released, when no kept name is left.
static_assert(IsInlineName<kMalloc>() && IsInlineName<kRealloc>() && IsInlineName<kFree>());
}  // namespace cradlebond::game

// The game's allocator. Every storage block of an FString or TArray, including arrays received
// from the permissions plugin, goes through it; the game frees what plugins hand back.
// Looked up by name at each use, like every other game member; Malloc and Realloc throw
// cradlebond::game::MissingMember when the host cannot find them.
struct FMemory {
  static void* Malloc(std::uint64_t bytes, std::uint32_t alignment) {
    return cradlebond::game::Call<cradlebond::game::kMalloc>(bytes, alignment);
  }
  static void* Realloc(void* block, std::uint64_t bytes) {
    return cradlebond::game::Call<cradlebond::game::kRealloc>(block, bytes);
  }
  // Runs where storage is released, which must not throw. A block whose Free cannot be found
  // cannot be given back; work that allocates checks for Free first (RequireFree).
  static void Free(void* block) noexcept {
    if (auto* free = cradlebond::game::FindIfThere<cradlebond::game::kFree>()) {
      free(block);
    }
  }
  // Throws cradlebond::game::MissingMember when the host cannot find Free: then no block that is
  // allocated could be given back, so nothing should be allocated.
  static void RequireFree() { cradlebond::game::Find<cradlebond::game::kFree>(); }
  // Throws cradlebond::game::MissingMember, naming the first member the host cannot find, unless
  // all three are there: work that must not fail halfway (a replacement that gives back old storage
  // once it has the new) checks before it changes anything.
  static void RequireAll() {
    cradlebond::game::Find<cradlebond::game::kMalloc>();
    cradlebond::game::Find<cradlebond::game::kRealloc>();
    cradlebond::game::Find<cradlebond::game::kFree>();
  }
};
