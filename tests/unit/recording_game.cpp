/*
 * Serves as the game's allocator for container tests: GetAddress hands out three functions by
 * name, which log each call and track live blocks over the C heap. Releasing or resizing an
 * untracked block throws, as does looking up any other name. The log and the block set are
 * unsynchronised statics, so use them from one thread.
 */
#include "recording_game.hpp"

#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>

#include "host/game_members.hpp"

namespace recording_game {
namespace {

std::set<void*>& Blocks() {
  static std::set<void*> blocks;
  return blocks;
}

void* Malloc(std::uint64_t bytes, std::uint32_t /*alignment*/) {
  Calls().push_back({"Malloc", bytes});
  // malloc(0) may return null, so one byte is requested to get a trackable block; the log still
  // says 0.
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  Blocks().insert(block);
  return block;
}

void* Realloc(void* block, std::uint64_t bytes) {
  Calls().push_back({"Realloc", bytes});
  // A null block skips the check and acts as a fresh allocation.
  if (block != nullptr && Blocks().erase(block) == 0) {
    throw std::logic_error("realloc of a block that is not outstanding");
  }
  // Resizing to zero releases the block and leaves nothing tracked.
  if (bytes == 0) {
    std::free(block);
    return nullptr;
  }
  void* moved = std::realloc(block, bytes);
  Blocks().insert(moved);
  return moved;
}

void Free(void* block) {
  Calls().push_back({"Free", 0});
  if (Blocks().erase(block) == 0) {
    throw std::logic_error("free of a block that is not outstanding");
  }
  std::free(block);
}

}  // namespace

std::vector<AllocatorCall>& Calls() {
  static std::vector<AllocatorCall> calls;
  return calls;
}

std::int64_t OutstandingBlocks() { return static_cast<std::int64_t>(Blocks().size()); }

// Clears the log only; blocks still held stay counted and can be freed later.
void Reset() { Calls().clear(); }

}  // namespace recording_game

void* GetAddress(const std::string& name) {
  using namespace recording_game;
  if (name == "FMemory.Malloc") {
    return reinterpret_cast<void*>(&Malloc);
  }
  if (name == "FMemory.Realloc") {
    return reinterpret_cast<void*>(&Realloc);
  }
  if (name == "FMemory.Free") {
    return reinterpret_cast<void*>(&Free);
  }
  throw std::logic_error("no game function " + name);
}

unsigned long long GetAddress(const void* /*base*/, const std::string& name) {
  throw std::logic_error("no game field " + name);
}

BitField GetBitField(const void* /*base*/, const std::string& name) {
  throw std::logic_error("no game bit field " + name);
}
