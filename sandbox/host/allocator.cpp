#include "sandbox/host/allocator.hpp"

#include <fmt/format.h>

#include <algorithm>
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

void* GameAllocator::RawAllocate(std::uint64_t bytes, std::uint32_t alignment) {
  // A zero-byte request still gets a distinct block, as the game's allocator gives one.
  const std::uint64_t size = std::max<std::uint64_t>(bytes, 1);
  if (!NeedsAlignedPath(alignment)) {
    return std::malloc(size);
  }
  if ((alignment & (alignment - 1)) != 0) {
    PluginBug(fmt::format("FMemory.Malloc alignment {} is not a power of two", alignment));
  }
  const std::uint64_t rounded = (size + alignment - 1) / alignment * alignment;
  return std::aligned_alloc(alignment, rounded);
}

void GameAllocator::AbortForUnknownBlock(const char* operation, const void* block) {
  PluginBug(
      fmt::format("{} was given {}, which is not an outstanding block of the game allocator (never "
                  "allocated, or already given back)",
                  operation, block));
}

void* GameAllocator::Allocate(std::uint64_t bytes, std::uint32_t alignment) {
  void* block = RawAllocate(bytes, alignment);
  if (block == nullptr) {
    return nullptr;
  }
  std::lock_guard lock(mutex_);
  blocks_[block] = Block{++last_id_, bytes, alignment};
  return block;
}

void* GameAllocator::Resize(void* block, std::uint64_t bytes) {
  if (block == nullptr) {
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
    lock.unlock();
    std::free(block);
    return nullptr;
  }
  void* moved = nullptr;
  if (NeedsAlignedPath(old.alignment)) {
    moved = RawAllocate(bytes, old.alignment);
    if (moved != nullptr) {
      std::memcpy(moved, block, std::min(old.bytes, bytes));
      std::free(block);
    }
  } else {
    moved = std::realloc(block, bytes);
  }
  if (moved == nullptr) {
    return nullptr;
  }
  blocks_.erase(found);
  blocks_[moved] = Block{old.id, bytes, old.alignment};
  return moved;
}

void GameAllocator::Release(void* block) {
  if (block == nullptr) {
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (blocks_.erase(block) == 0) {
      AbortForUnknownBlock("FMemory.Free", block);
    }
  }
  std::free(block);
}

std::size_t GameAllocator::Outstanding() const {
  std::lock_guard lock(mutex_);
  return blocks_.size();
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
