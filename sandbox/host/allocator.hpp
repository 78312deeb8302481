#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

// The game's allocator, with an account of every block it has handed out and not taken back.
// It is one for the whole process: blocks may outlive a session, and the threads of the host's
// recurring tasks allocate too.
namespace sandbox {

class GameAllocator {
 public:
  static GameAllocator& Instance();

  // Alignment 0 means the allocator's default. Null only when memory is exhausted.
  void* Allocate(std::uint64_t bytes, std::uint32_t alignment);
  // Null block: allocates. Zero bytes: gives the block back and returns null. The block keeps
  // its alignment and its id. A block that is not outstanding aborts the process.
  void* Resize(void* block, std::uint64_t bytes);
  // Null: nothing. A block that is not outstanding aborts the process.
  void Release(void* block);

  [[nodiscard]] std::size_t Outstanding() const;

  // What happened to blocks since the process started, so that a benchmark can show how often
  // one operation sizes storage.
  struct CallCounts {
    std::uint64_t allocations = 0;  // blocks handed out
    std::uint64_t resizes = 0;      // blocks resized to a size that is not zero
    std::uint64_t empties = 0;      // blocks given back by a resize to zero bytes
    std::uint64_t releases = 0;     // blocks given back by Release
  };
  [[nodiscard]] CallCounts Calls() const;
  // A number that names the block for as long as it is outstanding, the same in every run that
  // allocates in the same order.
  [[nodiscard]] std::optional<std::uint64_t> BlockId(const void* block) const;

 private:
  struct Block {
    std::uint64_t id;
    std::uint64_t bytes;
    std::uint32_t alignment;
    void* base;  // what malloc returned; the block itself may lie further on, to be aligned
  };

  // Memory for a block of `bytes` at `alignment`: the block's address and the base to free.
  struct Placement {
    void* block;
    void* base;
  };

  GameAllocator() = default;
  static Placement RawAllocate(std::uint64_t bytes, std::uint32_t alignment);
  [[noreturn]] static void AbortForUnknownBlock(const char* operation, const void* block);

  mutable std::mutex mutex_;
  std::unordered_map<const void*, Block> blocks_;
  std::uint64_t last_id_ = 0;
  CallCounts calls_;
};

}  // namespace sandbox
