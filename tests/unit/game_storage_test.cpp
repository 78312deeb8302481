/*
 * Checks the storage behind the game's strings and arrays: how capacity grows, which allocator
 * calls each operation makes and what is given back at the end. The fixture's tests run on a
 * recording allocator whose call list is shared state, so they reset it just before the step under
 * test and compare the list afterwards. Sizes in that list are bytes, while counts and capacities
 * are elements. The growth rule and the bit field reader are plain functions, tested without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "game_units.hpp"
#include "host/bit_field.hpp"
#include "host/fstring.hpp"
#include "host/storage_growth.hpp"
#include "host/tarray.hpp"
#include "recording_game.hpp"

namespace {

using recording_game::AllocatorCall;
using recording_game::Calls;

class GameStorage : public ::testing::Test {
 protected:
  void SetUp() override { recording_game::Reset(); }
  // Runs after the test body's locals are destroyed, so a block still outstanding here was leaked
  // by the test.
  void TearDown() override { EXPECT_EQ(recording_game::OutstandingBlocks(), 0); }
};

// Includes the terminating zero, because a non-empty string's Count() covers it; expected values
// therefore end in \0.
std::u16string UnitsOf(const FString& text) {
  return {text.GetData(), text.GetData() + text.Count()};
}

// From capacity 0, up to 4 elements get exactly 4. Otherwise the expected values follow needed + 3
// * needed / 8 + 16 in whole numbers: 23 gives 23 + 8 + 16 = 47. Existing capacity rules out the
// first step, so 1 needed at capacity 4 gives 17.
TEST(GrownCapacity, FollowsTheAddingRule) {
  struct Case {
    std::int64_t needed;
    std::int32_t capacity;
    std::int32_t expected;
  };
  const std::vector<Case> cases = {
      {1, 0, 4},    {4, 0, 4},  {5, 0, 22},
      {9, 0, 28},   {5, 4, 22}, {2, 1, 2 + 0 + 16},
      {23, 22, 47}, {1, 4, 17}, {2147483647, 0, 2147483647},  // capped rather than overflowing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cradlebond::game::GrownCapacity(c.needed, c.capacity), c.expected)
        << "needed " << c.needed << " capacity " << c.capacity;
  }
  // The needed count is 64 bits wide so that a request past the 32-bit maximum can be seen and
  // refused instead of wrapping.
  EXPECT_THROW(cradlebond::game::GrownCapacity(
                   std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1, 0),
               std::length_error);
}

TEST_F(GameStorage, NarrowTextBecomesUnitsWithQuestionMarksAboveAscii) {
  {
    // The inner scope ends the string's life before the calls are compared, so its Free is in the
    // list.
    const FString text("Caf\xC3\xA9!");
    EXPECT_EQ(UnitsOf(text), std::u16string(u"Caf?\?!\0", 7));
    EXPECT_EQ(text.Count(), 7);
    EXPECT_EQ(text.Capacity(), 7 + 2 + 16);
  }
  EXPECT_EQ(Calls(), (std::vector<AllocatorCall>{{"Malloc", 25 * 2}, {"Free", 0}}));
}

// The terminator counts towards the step: three letters need 4 units and fit it, four letters need
// 5 and jump to 22.
TEST_F(GameStorage, TextLengthsAroundTheFirstCapacityStep) {
  const FString three("abc");
  const FString four("abcd");
  const FString admins("Admins");
  EXPECT_EQ(three.Count(), 4);
  EXPECT_EQ(three.Capacity(), 4);
  EXPECT_EQ(four.Count(), 5);
  EXPECT_EQ(four.Capacity(), 22);
  EXPECT_EQ(admins.Count(), 7);
  EXPECT_EQ(admins.Capacity(), 25);
}

TEST_F(GameStorage, EmptyTextHasNoStorageAndNeverTouchesTheAllocator) {
  {
    const FString from_empty("");
    const FString from_null(static_cast<const char*>(nullptr));
    // A zero in first place makes the text empty whatever count is given, and an empty text stores
    // not even a terminator.
    const FString from_units = FString::FromUnits(test_support::Units({u"\0abc", 4}));
    const FString copy(from_empty);
    for (const FString* text : {&from_empty, &from_null, &from_units, &copy}) {
      EXPECT_EQ(text->GetData(), nullptr);
      EXPECT_EQ(text->Count(), 0);
      EXPECT_EQ(text->Capacity(), 0);
    }
  }
  EXPECT_TRUE(Calls().empty());
}

TEST_F(GameStorage, UnitsAreCutAtTheFirstZeroOrAtTheGivenCount) {
  const FString cut = FString::FromUnits(test_support::Units({u"ab\0cd", 5}));
  EXPECT_EQ(UnitsOf(cut), std::u16string(u"ab\0", 3));
  // No zero follows, so the count alone must stop the read; the terminator is added to the copy.
  const FStringUnit unterminated[] = {u'x', u'y', u'z'};
  const FString bounded = FString::FromUnits(unterminated, 2);
  EXPECT_EQ(UnitsOf(bounded), std::u16string(u"xy\0", 3));
}

// The original has 9 + 3 + 16 = 28 units of capacity; the copy takes only the 9 in use.
TEST_F(GameStorage, CopyReservesExactlyTheCount) {
  const FString original("Breeders");
  recording_game::Reset();
  const FString copy(original);
  EXPECT_EQ(copy.Count(), 9);
  EXPECT_EQ(copy.Capacity(), 9);
  EXPECT_EQ(UnitsOf(copy), UnitsOf(original));
  EXPECT_EQ(Calls(), (std::vector<AllocatorCall>{{"Malloc", 9 * 2}}));
}

// Storage moves at the 1st, 5th and 23rd element, to 4, 22 and 47 places of 8 bytes. Emptying
// shows up as a Realloc to 0, not as a Free.
TEST_F(GameStorage, AddingGrowsByTheRuleAndEmptyingResizesToZero) {
  TArray<std::uint64_t> ids;
  for (std::uint64_t id = 0; id < 23; ++id) {
    ids.Emplace(id);
  }
  EXPECT_EQ(ids.Num(), 23);
  EXPECT_EQ(ids.Max(), 47);
  ids.Empty();
  EXPECT_EQ(ids.Num(), 0);
  EXPECT_EQ(ids.Max(), 0);
  EXPECT_EQ(ids.GetData(), nullptr);
  EXPECT_EQ(Calls(),
            (std::vector<AllocatorCall>{
                {"Malloc", 4 * 8}, {"Realloc", 22 * 8}, {"Realloc", 47 * 8}, {"Realloc", 0}}));
  recording_game::Reset();
  ids.Empty();  // already empty: nothing to give back
  EXPECT_TRUE(Calls().empty());
}

// Unlike adding one by one, which would start at 4 places, appending three takes 3. Appending none
// makes no call.
TEST_F(GameStorage, AppendingReservesExactlyWhatIsNeeded) {
  const std::uint64_t source[] = {7, 7, 9};
  TArray<std::uint64_t> ids;
  ids.Append(source, 3);
  EXPECT_EQ(ids.Num(), 3);
  EXPECT_EQ(ids.Max(), 3);
  EXPECT_EQ(std::vector<std::uint64_t>(ids.begin(), ids.end()),
            (std::vector<std::uint64_t>{7, 7, 9}));
  ids.Append(source, 0);
  EXPECT_EQ(Calls(), (std::vector<AllocatorCall>{{"Malloc", 3 * 8}}));
}

TEST_F(GameStorage, ArrayOfStringsReleasesEveryElementThenItsStorage) {
  {
    TArray<FString> words;
    words.Emplace(FString("one"));
    words.Emplace(FString("two"));
    // Drops the calls made while filling, leaving those of destruction: one Free for each string's
    // units and one for the array's block.
    recording_game::Reset();
  }
  EXPECT_EQ(Calls(), (std::vector<AllocatorCall>{{"Free", 0}, {"Free", 0}, {"Free", 0}}));
}

TEST_F(GameStorage, MovingHandsOverStorageWithoutAllocating) {
  FString source("moved");
  recording_game::Reset();
  FString target = std::move(source);
  EXPECT_EQ(source.Count(), 0);  // NOLINT(bugprone-use-after-move): the move leaves it empty
  EXPECT_EQ(target.Count(), 6);
  // "other" needs 6 units, so its Malloc is for 6 + 2 + 16 = 24. The single Free is the old
  // text's; the emptied temporary has nothing to release.
  target = FString("other");  // the old storage goes back before the new is taken over
  EXPECT_EQ(Calls(), (std::vector<AllocatorCall>{{"Malloc", 24 * 2}, {"Free", 0}}));
}

// Position counts from the lowest bit, and the result is shifted down to start at bit 0: four bits
// from position 2 of 1011'0100 read as 1101. Width 32 must return the whole word and width 0
// nothing.
TEST(BitFieldValue, ReadsOnlyTheFieldsBits) {
  std::uint32_t word = 0b1011'0100;
  struct Case {
    std::uint32_t position;
    std::uint64_t width;
    std::uint32_t expected;
  };
  const std::vector<Case> cases = {
      {2, 1, 1}, {3, 1, 0},  {4, 2, 0b11}, {2, 4, 0b1101}, {0, 32, 0b1011'0100},
      {8, 1, 0}, {31, 1, 0}, {32, 1, 0},  // a position past the word reads as 0
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    const BitField field{reinterpret_cast<std::uintptr_t>(&word), c.position, c.width, 0};
    EXPECT_EQ(BitFieldValue(field), c.expected)
        << "position " << c.position << " width " << c.width;
  }
}

}  // namespace
