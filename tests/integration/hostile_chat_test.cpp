// Chat messages at the edge of what a host can hand over, straight to the real plugin's callback:
// empty, blank, very long, without a terminating zero within the count, with a count that stops
// early or is negative, with lone surrogates. The plugin reads no unit past the count (the
// buffer holds exactly the units given, so AddressSanitizer sees any read beyond), answers each
// with exactly one notification, leaves the message as it was, and gives back every block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_units.hpp"
#include "message_record.hpp"
#include "real_plugin_host.hpp"
#include "sandbox/host/allocator.hpp"
#include "tribe_world.hpp"

namespace {

constexpr const char* kImprinted = "Dino Max Imprinted!";
constexpr const char* kInvalid = "Invalid chat command!";
constexpr std::nullopt_t kWhole = std::nullopt;  // the count is the number of units given

struct Message {
  const char* name;
  std::u16string units;  // exactly what the buffer holds
  std::optional<std::int32_t> count;
  std::int32_t capacity;
  const char* answer;
};

std::u16string Repeated(char16_t unit, std::size_t times) { return std::u16string(times, unit); }

class HostileChat : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.Configure({.group = "Breeders"});
    sandbox::Creature& pup = test_support::AddTribeWorld(session_->GetWorld()).pup;
    session_->GetWorld().AddPlayer("alice", {.id = 1, .team = 1}).aim = &pup;
    ASSERT_TRUE(session_.Load());
  }
  void TearDown() override {
    session_->Unload();
    EXPECT_EQ(session_->OutstandingBlocks(), 0U);
  }

  // Hands the message to the registered callback as the host would, and returns the one answer
  // ("" unless there was exactly one).
  std::string Hand(FString* message) {
    session_->ForgetRecords();
    const std::size_t blocks_before = session_->OutstandingBlocks();
    session_->Commands().First()->callback(&session_->PlayerNamed("alice").Controller(), message,
                                           EChatSendMode::Type{});
    EXPECT_EQ(session_->OutstandingBlocks(), blocks_before);
    return session_.LastAnswer();
  }

  RealPluginHost session_;
};

TEST_F(HostileChat, EveryMessageGetsItsOneAnswerAndStaysAsItWas) {
  const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  const std::int32_t highest = std::numeric_limits<std::int32_t>::max();
  const std::vector<Message> messages = {
      {"no units at all", u"", 0, 0, kInvalid},
      {"only a zero", std::u16string(1, u'\0'), kWhole, 1, kInvalid},
      {"spaces only", u"      ", kWhole, 6, kInvalid},
      {"the word without a terminating zero", u"/imprint", kWhole, 8, kImprinted},
      {"the count ends right after the word", u"/imprinting", 8, 12, kImprinted},
      {"the count ends inside the word", u"/imprint", 5, 8, kInvalid},
      {"a zero inside the word", std::u16string(u"/imp\0rint", 9), kWhole, 9, kInvalid},
      {"units after the terminating zero", std::u16string(u"/imprint\0garbage", 16), kWhole, 16,
       kImprinted},
      {"a negative count", u"/imprint", -1, 8, kInvalid},
      {"the lowest count", u"/imprint", lowest, 8, kInvalid},
      {"a capacity below the count", u"/imprint", kWhole, 1, kImprinted},
      {"a negative capacity", u"/imprint", kWhole, -1, kImprinted},
      {"the highest capacity", u"/imprint", kWhole, highest, kImprinted},
      {"a lone high surrogate ends the word", u"/imprint\xD800", kWhole, 9, kInvalid},
      {"a lone low surrogate as the second word", u"/imprint \xDC00", kWhole, 10, kImprinted},
      {"a lone surrogate alone", u"\xDBFF", kWhole, 1, kInvalid},
      {"a pair that is backwards", u"\xDC00\xD800 /imprint", kWhole, 12, kInvalid},
      {"100k units after the word", u"/imprint " + Repeated(u'x', 100'000), kWhole, 100'009,
       kImprinted},
      {"100k spaces before the word", Repeated(u' ', 100'000) + u"/imprint", kWhole, 100'008,
       kImprinted},
      {"100k units and no word", Repeated(u'x', 100'000), kWhole, 100'000, kInvalid},
      {"100k word units", u"/imprint" + Repeated(u't', 100'000), kWhole, 100'008, kInvalid},
  };
  for (const Message& message : messages) {
    SCOPED_TRACE(message.name);
    const std::size_t size = message.units.size();
    // Exactly the units given, not one more: a read past them is a heap overflow.
    const auto buffer = std::make_unique<FStringUnit[]>(size);
    std::copy(message.units.begin(), message.units.end(), buffer.get());
    const std::int32_t count = message.count.value_or(static_cast<std::int32_t>(size));
    MessageRecord record{buffer.get(), count, message.capacity};
    EXPECT_EQ(Hand(record.AsFString()), message.answer);
    EXPECT_EQ(record.units, buffer.get());
    EXPECT_EQ(record.count, count);
    EXPECT_EQ(record.capacity, message.capacity);
    EXPECT_TRUE(std::equal(message.units.begin(), message.units.end(), buffer.get()));
  }
}

// Only the first word is built, so a long message costs what a short one with the same first
// word costs: the same allocator calls of the same sizes, whatever follows the word.
TEST_F(HostileChat, TheWorkForAMessageEndsWithItsFirstWord) {
  struct Pair {
    const char* name;
    std::u16string short_message;
    std::u16string long_message;
    const char* answer;
  };
  std::u16string words;
  for (int i = 0; i < 100'000; ++i) {
    words += u" w";
  }
  const std::vector<Pair> pairs = {
      {"100,000 words after the command word", u"/imprint", u"/imprint" + words, kImprinted},
      {"100,000 words after another word", u"hello", u"hello" + words, kInvalid},
      {"100,000 spaces before the word", u"/imprint", Repeated(u' ', 100'000) + u"/imprint",
       kImprinted},
  };
  const auto allocations = [this](const std::u16string& text, const char* answer) {
    FWideString units = test_support::Units(text);
    MessageRecord record{units.data(), static_cast<std::int32_t>(units.size()),
                         static_cast<std::int32_t>(units.size())};
    const sandbox::GameAllocator::CallCounts before = sandbox::GameAllocator::Instance().Calls();
    EXPECT_EQ(Hand(record.AsFString()), answer);
    const sandbox::GameAllocator::CallCounts after = sandbox::GameAllocator::Instance().Calls();
    return std::vector<std::uint64_t>{after.allocations - before.allocations,
                                      after.resizes - before.resizes,
                                      after.releases - before.releases};
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.name);
    const std::vector<std::uint64_t> one = allocations(pair.short_message, pair.answer);
    EXPECT_EQ(one, (std::vector<std::uint64_t>{3, 0, 3}));
    EXPECT_EQ(allocations(pair.long_message, pair.answer), one);
  }
}

TEST_F(HostileChat, NoMessageAtAllIsAnInvalidCommand) {
  MessageRecord empty{nullptr, 0, 0};
  EXPECT_EQ(Hand(empty.AsFString()), kInvalid);
  EXPECT_EQ(Hand(nullptr), kInvalid);
}

}  // namespace
