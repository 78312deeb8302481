// Every scan this machine can run gives the answers of std::find, on lengths and positions around
// the vector widths, at every start within a cache line, and on random lists with duplicates.
// Each list ends where its heap block ends, so that AddressSanitizer sees a read past the end.
#include "platform/value_scan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace platform {
void PrintTo(const ValueScan& scan, std::ostream* out) { *out << scan.name; }
}  // namespace platform

namespace {

constexpr std::uint64_t kAbsent = 0x8000'0000'0000'0001ULL;

// A list of `length` ids that starts `offset` values into its block and ends at the block's end.
class PlacedList {
 public:
  PlacedList(std::size_t offset, std::size_t length)
      : block_(offset + length), offset_(offset), length_(length) {
    for (std::size_t i = 0; i < length; ++i) {
      At(i) = 76561190000000000ULL + i;
    }
  }
  std::uint64_t& At(std::size_t index) { return block_[offset_ + index]; }
  [[nodiscard]] const std::uint64_t* Data() const { return block_.data() + offset_; }
  [[nodiscard]] std::size_t Length() const { return length_; }

 private:
  std::vector<std::uint64_t> block_;
  std::size_t offset_;
  std::size_t length_;
};

bool FoundByStdFind(const PlacedList& list, std::uint64_t value) {
  return std::find(list.Data(), list.Data() + list.Length(), value) != list.Data() + list.Length();
}

class EveryScan : public ::testing::TestWithParam<platform::ValueScan> {};

TEST_P(EveryScan, FindsAnIdAtEveryPositionAndNoAbsentOne) {
  const platform::ValueScan scan = GetParam();
  std::vector<std::size_t> lengths;
  for (std::size_t length = 0; length <= 70; ++length) {
    lengths.push_back(length);
  }
  for (const std::size_t width : {128, 256, 1024}) {
    lengths.insert(lengths.end(), {width - 1, width, width + 1, width + 15, width + 17});
  }
  for (const std::size_t length : lengths) {
    for (std::size_t offset = 0; offset < 8; ++offset) {
      PlacedList list(offset, length);
      SCOPED_TRACE("length " + std::to_string(length) + ", offset " + std::to_string(offset));
      EXPECT_FALSE(scan.contains(list.Data(), length, kAbsent));
      for (std::size_t position = 0; position < length; ++position) {
        // An id that differs from a member in one half only is not that member.
        const std::uint64_t member = list.At(position);
        ASSERT_TRUE(scan.contains(list.Data(), length, member)) << "position " << position;
        ASSERT_FALSE(scan.contains(list.Data(), length, member ^ 0xFFFF'FFFF'0000'0000ULL));
        ASSERT_FALSE(scan.contains(list.Data(), length, member ^ 0x0000'0000'8000'0000ULL));
      }
    }
  }
}

TEST_P(EveryScan, ReadsNoIdBeyondTheCount) {
  const platform::ValueScan scan = GetParam();
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t offset = 0; offset < 4; ++offset) {
      PlacedList list(offset, length + 20);
      for (std::size_t beyond = length; beyond < length + 20; ++beyond) {
        list.At(beyond) = kAbsent;
      }
      ASSERT_FALSE(scan.contains(list.Data(), length, kAbsent)) << "length " << length;
    }
  }
}

TEST_P(EveryScan, AgreesWithStdFindOnRandomListsWithDuplicates) {
  const platform::ValueScan scan = GetParam();
  std::mt19937_64 random(20261218);
  for (int round = 0; round < 4000; ++round) {
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 300)(random);
    const std::size_t offset = std::uniform_int_distribution<std::size_t>(0, 7)(random);
    // Few distinct ids, some with high bits set, so that lists repeat ids and miss some.
    std::uniform_int_distribution<std::uint64_t> id(0, 2 * length + 3);
    PlacedList list(offset, length);
    for (std::size_t i = 0; i < length; ++i) {
      list.At(i) = id(random) * 0x0000'0001'0000'0001ULL;
    }
    for (int probe = 0; probe < 8; ++probe) {
      const std::uint64_t value = id(random) * 0x0000'0001'0000'0001ULL;
      ASSERT_EQ(scan.contains(list.Data(), length, value), FoundByStdFind(list, value))
          << "round " << round << ", length " << length << ", offset " << offset;
    }
  }
}

TEST(ValueScan, ChosenScanAnswersAndTakesAnEmptyListWithoutStorage) {
  PlacedList list(1, 100);
  EXPECT_TRUE(platform::ContainsValue(list.Data(), 100, list.At(99)));
  EXPECT_FALSE(platform::ContainsValue(list.Data(), 100, kAbsent));
  EXPECT_FALSE(platform::ContainsValue(nullptr, 0, kAbsent));
}

INSTANTIATE_TEST_SUITE_P(ThisMachine, EveryScan,
                         ::testing::ValuesIn(platform::UsableValueScans().begin(),
                                             platform::UsableValueScans().end()),
                         [](const ::testing::TestParamInfo<platform::ValueScan>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
