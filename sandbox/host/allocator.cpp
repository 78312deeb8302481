/*
 * Hands out malloc memory and keeps an entry for each outstanding block, keyed by the address the
 * caller got. Allocate adds an entry, Resize replaces or removes it and Release removes it, so a
 * non-null pointer without an entry is reported through PluginBug, which aborts. The map, the
 * counters and the last id share one mutex, since several threads may call.
 */
#include "sandbox/host/allocator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "sandbox/host/errors.hpp"

namespace sandbox {
namespace {

// What malloc already guarantees; larger alignments take the aligned path.
constexpr std::uint32_t kDefaultAlignment = alignof(std::max_align_t);

bool NeedsAlignedPath(std::uint32_t alignment) { return alignment > kDefaultAlignment; }

}  // namespace

GameAllocator& GameAllocator::Instance() {
  // Never destroyed: plugins and static objects may give blocks back during process exit.
  static auto* allocator = new GameAllocator();
  return *allocator;
}

GameAllocator::Placement GameAllocator::RawAllocate(std::uint64_t bytes, std::uint32_t alignment) {
  // A zero-byte request still gets a distinct block, as the game's allocator gives one.
  const std::uint64_t size = std::max<std::uint64_t>(bytes, 1);
  if (!NeedsAlignedPath(alignment)) {
    void* block = std::malloc(size);
    return {block, block};
  }
  // Rounding with a mask needs a power of two. Alignments up to the default have already returned
  // above, with malloc's own alignment.
  if ((alignment & (alignment - 1)) != 0) {
    PluginBug(fmt::format("FMemory.Malloc alignment {} is not a power of two", alignment));
  }
  // Aligned by hand within a larger block: aligned_alloc is not on every platform.
  void* base = std::malloc(size + alignment - 1);
  if (base == nullptr) {
    return {nullptr, nullptr};
  }
  const auto address = reinterpret_cast<std::uintptr_t>(base);
  // Rounds up to a multiple of the alignment: address 0x1010 with alignment 32 gives 0x102F,
  // masked to 0x1020. The extra alignment - 1 bytes leave room for the shift.
  const std::uintptr_t aligned = (address + alignment - 1) & ~std::uintptr_t{alignment - 1U};
  return {reinterpret_cast<void*>(aligned), base};
}

void GameAllocator::AbortForUnknownBlock(const char* operation, const void* block) {
  PluginBug(
      fmt::format("{} was given {}, which is not an outstanding block of the game allocator (never "
                  "allocated, or already given back)",
                  operation, block));
}

void* GameAllocator::Allocate(std::uint64_t bytes, std::uint32_t alignment) {
  const Placement placement = RawAllocate(bytes, alignment);
  if (placement.block == nullptr) {
    return nullptr;
  }
  std::lock_guard lock(mutex_);
  blocks_[placement.block] = Block{++last_id_, bytes, alignment, placement.base};
  ++calls_.allocations;
  return placement.block;
}

void* GameAllocator::Resize(void* block, std::uint64_t bytes) {
  if (block == nullptr) {
    // Called before the lock is taken, as Allocate locks the same non-recursive mutex.
    return bytes == 0 ? nullptr : Allocate(bytes, 0);
  }
  std::unique_lock lock(mutex_);
  const auto found = blocks_.find(block);
  if (found == blocks_.end()) {
    AbortForUnknownBlock("FMemory.Realloc", block);
  }
  const Block old = found->second;
  if (bytes == 0) {
    blocks_.erase(found);
    ++calls_.empties;
    lock.unlock();
    std::free(old.base);
    return nullptr;
  }
  // The lock is held throughout the move. Another thread may get the old address from malloc at
  // once, but can record it only after the old entry is gone.
  Placement moved{nullptr, nullptr};
  if (NeedsAlignedPath(old.alignment)) {
    moved = RawAllocate(bytes, old.alignment);
    if (moved.block != nullptr) {
      std::memcpy(moved.block, block, std::min(old.bytes, bytes));
      std::free(old.base);
    }
  } else {
    moved.block = moved.base = std::realloc(block, bytes);
  }
  // On failure the old block was not freed and its entry is untouched, so the caller still owns
  // it.
  if (moved.block == nullptr) {
    return nullptr;
  }
  // Erased first because realloc may return the same address; the other order would drop the new
  // entry.
  blocks_.erase(found);
  blocks_[moved.block] = Block{old.id, bytes, old.alignment, moved.base};
  ++calls_.resizes;
  return moved.block;
}

void GameAllocator::Release(void* block) {
  if (block == nullptr) {
    return;
  }
  void* base = nullptr;
  {
    std::lock_guard lock(mutex_);
    const auto found = blocks_.find(block);
    if (found == blocks_.end()) {
      AbortForUnknownBlock("FMemory.Free", block);
    }
    base = found->second.base;
    // The entry goes before the memory does; otherwise a new block at the same address could lose
    // its entry.
    blocks_.erase(found);
    ++calls_.releases;
  }
  std::free(base);
}

std::size_t GameAllocator::Outstanding() const {
  std::lock_guard lock(mutex_);
  return blocks_.size();
}

GameAllocator::CallCounts GameAllocator::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::optional<std::uint64_t> GameAllocator::BlockId(const void* block) const {
  std::lock_guard lock(mutex_);
  const auto found = blocks_.find(block);
  if (found == blocks_.end()) {
    return std::nullopt;
  }
  return found->second.id;
}

}  // namespace sandbox
