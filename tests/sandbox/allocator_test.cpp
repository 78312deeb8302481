// The game allocator as the plugin reaches it: by name, through the host.
#include "sandbox/host/allocator.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "host/fmemory.hpp"
#include "sandbox/host/session.hpp"
#include "sandbox/host/trace.hpp"

namespace {

// Drives the game allocator through FMemory's static calls and reads its books from the
// GameAllocator singleton. The singleton is shared by the whole process, so the counting tests
// take a figure first and compare against it instead of expecting absolute numbers. A block counts
// as outstanding from the call that gives it out until Free or a Realloc to zero bytes. Misuse
// ends the process, so those cases run as death tests.
std::size_t Outstanding() { return sandbox::GameAllocator::Instance().Outstanding(); }

TEST(GameAllocator, CountsBlocksUntilTheyAreGivenBack) {
  const std::size_t before = Outstanding();
  void* a = FMemory::Malloc(16, 0);
  // A request for zero bytes still gives a distinct, non-null block, which counts as outstanding
  // and must be freed like the other.
  void* b = FMemory::Malloc(0, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(Outstanding(), before + 2);
  FMemory::Free(a);
  EXPECT_EQ(Outstanding(), before + 1);
  FMemory::Free(b);
  EXPECT_EQ(Outstanding(), before);
}

TEST(GameAllocator, ReallocOfNullAllocatesAndToZeroBytesGivesBack) {
  const std::size_t before = Outstanding();
  void* block = FMemory::Realloc(nullptr, 8);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Outstanding(), before + 1);
  // Resizing to zero gives the block back and answers null, so the old pointer is spent and must
  // not be freed again.
  EXPECT_EQ(FMemory::Realloc(block, 0), nullptr);
  EXPECT_EQ(Outstanding(), before);
  // With neither a block nor a size there is nothing to do: the answer is null and the count stays
  // where it was.
  EXPECT_EQ(FMemory::Realloc(nullptr, 0), nullptr);
  FMemory::Free(nullptr);
  EXPECT_EQ(Outstanding(), before);
}

TEST(GameAllocator, CountsEachKindOfCall) {
  auto& allocator = sandbox::GameAllocator::Instance();
  // A copy by value, so the calls below do not change it and the differences count this test's
  // calls alone.
  const sandbox::GameAllocator::CallCounts before = allocator.Calls();
  void* block = FMemory::Malloc(8, 0);
  block = FMemory::Realloc(block, 64);
  EXPECT_EQ(FMemory::Realloc(block, 0), nullptr);
  FMemory::Free(FMemory::Malloc(8, 0));
  // Freeing null counts as no release. The tally is two Mallocs, one Realloc to 64 bytes as a
  // resize, one Realloc to 0 as an empty, and one release for the nested Malloc's block.
  FMemory::Free(nullptr);
  const sandbox::GameAllocator::CallCounts after = allocator.Calls();
  EXPECT_EQ(after.allocations - before.allocations, 2U);
  EXPECT_EQ(after.resizes - before.resizes, 1U);
  EXPECT_EQ(after.empties - before.empties, 1U);
  EXPECT_EQ(after.releases - before.releases, 1U);
}

TEST(GameAllocator, ResizeKeepsContentsAndTheBlocksName) {
  auto& allocator = sandbox::GameAllocator::Instance();
  auto* block = static_cast<char*>(FMemory::Malloc(4, 0));
  std::memcpy(block, "abcd", 4);
  const auto id = allocator.BlockId(block);
  // Growing from 4 bytes to 1,048,576 makes it likely that the block moves, so both the contents
  // and the id have to follow it to a new address.
  auto* grown = static_cast<char*>(FMemory::Realloc(block, 1 << 20));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(std::memcmp(grown, "abcd", 4), 0);
  EXPECT_EQ(allocator.BlockId(grown), id);
  FMemory::Free(grown);
  // The freed pointer serves only as a key here and is not read through; a block given back has no
  // id any more.
  EXPECT_FALSE(allocator.BlockId(grown).has_value());
}

TEST(GameAllocator, ResizeKeepsALargeAlignment) {
  constexpr std::uint32_t alignment = 256;
  auto* block = static_cast<char*>(FMemory::Malloc(10, alignment));
  std::memcpy(block, "0123456789", 10);
  // No alignment is passed to this call, so the 256 asked for in Malloc has to carry over from the
  // block itself.
  auto* grown = static_cast<char*>(FMemory::Realloc(block, 5000));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(grown) % alignment, 0U);
  EXPECT_EQ(std::memcmp(grown, "0123456789", 10), 0);
  FMemory::Free(grown);
}

// A refused call must look to the plugin as the game's out-of-memory answer does: null, and no
// block taken that it would have to give back.
TEST(GameAllocator, RefusesThePluginsNextCallsAndNeverTheHosts) {
  sandbox::Session session({.server_dir = std::filesystem::temp_directory_path(),
                            .permissions_library = {},
                            .trace = false,
                            .note = [](const std::string&) {}});
  const std::size_t before = Outstanding();
  session.SetMallocRefusals(2);
  void* host_block = nullptr;
  {
    // Marks the calls in this block as the host's own. It must end before the Mallocs below, which
    // stand for the plugin's calls.
    const sandbox::UntracedScope host;
    host_block = FMemory::Malloc(8, 0);
  }
  EXPECT_NE(host_block, nullptr) << "the host's own block is given";
  // Both refusals are still left at this point, which shows that the host's Malloc above used none
  // of them up.
  EXPECT_EQ(FMemory::Malloc(8, 0), nullptr);
  EXPECT_EQ(FMemory::Malloc(64, 16), nullptr);
  // Only host_block was added; the two refused calls left nothing outstanding.
  EXPECT_EQ(Outstanding(), before + 1);
  void* block = FMemory::Malloc(8, 0);
  EXPECT_NE(block, nullptr) << "only the next two are refused";
  FMemory::Free(block);
  FMemory::Free(host_block);
  EXPECT_EQ(Outstanding(), before);
}

using GameAllocatorDeathTest = ::testing::Test;

TEST_F(GameAllocatorDeathTest, FreeOfABlockItNeverGaveOutAborts) {
  int local = 0;
  // EXPECT_DEATH runs the call in a child process and matches the pattern against its error
  // output, so the abort does not end the test run.
  EXPECT_DEATH(FMemory::Free(&local), "plugin bug: FMemory.Free .*not an outstanding block");
}

TEST_F(GameAllocatorDeathTest, SecondFreeAborts) {
  // Malloc and both frees stand inside the statement, so the block lives and dies in the child
  // process and the parent's count is untouched.
  EXPECT_DEATH(
      {
        void* block = FMemory::Malloc(8, 0);
        FMemory::Free(block);
        FMemory::Free(block);
      },
      "FMemory.Free .*already given back");
}

TEST_F(GameAllocatorDeathTest, ReallocOfABlockItNeverGaveOutAborts) {
  int local = 0;
  EXPECT_DEATH(FMemory::Realloc(&local, 16), "FMemory.Realloc .*not an outstanding block");
}

}  // namespace
