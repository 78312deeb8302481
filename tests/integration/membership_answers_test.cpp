// The lists are kept sorted for lookup, in whatever order the permissions plugin answered; the
// answers must stay those of a scan of the answer as it came: an id listed twice, the largest
// and smallest ids, and ids that differ from a member only above their low 32 bits or only in
// the top bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "member_and_admin.hpp"
#include "tribe_world.hpp"

namespace {

using member_and_admin::kImprinted;
using member_and_admin::kNotInTribe;
using member_and_admin::kSeconds;

constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();

// A session whose "Admins" answer is `admins`, past its first refresh, and one player aiming at
// a creature of another tribe for each id of `probes`: only an admin may imprint it.
class Probes {
 public:
  Probes(const std::vector<std::uint64_t>& admins, const std::vector<std::uint64_t>& probes) {
    session_.Configure({});
    sandbox::World& world = session_->GetWorld();
    sandbox::Creature& stranger =
        test_support::AddTribeWorld(world, {.stranger_tribe = 5}).stranger;
    for (std::size_t i = 0; i < probes.size(); ++i) {
      world.AddPlayer(Name(i), {.id = probes[i], .team = 1}).aim = &stranger;
    }
    session_->Groups().Add("Admins", admins);
  }
  bool Load() {
    const bool loaded = session_.Load();
    session_->Wait(30 * kSeconds);  // the first refresh
    return loaded;
  }
  void Answer(const std::vector<std::uint64_t>& admins) {
    session_->Groups().Clear("Admins");
    session_->Groups().Add("Admins", admins);
    session_->Wait(30 * kSeconds);
  }
  bool PassesAsAdmin(std::size_t probe) {
    session_->Command(Name(probe), "/imprint");
    const std::string answer = session_.LastAnswer();
    EXPECT_TRUE(answer == kImprinted || answer == kNotInTribe) << answer;
    return answer == kImprinted;
  }

 private:
  static std::string Name(std::size_t probe) { return "probe" + std::to_string(probe); }
  RealPluginHost session_;
};

struct Answered {
  const char* name;
  std::vector<std::uint64_t> admins;  // as the permissions plugin lists them
  std::uint64_t probe;
  bool admin;
};

class MembershipAnswers : public ::testing::TestWithParam<Answered> {};

TEST_P(MembershipAnswers, AreThoseOfTheAnswerAsItCame) {
  const Answered& answered = GetParam();
  Probes probes(answered.admins, {answered.probe});
  ASSERT_TRUE(probes.Load());
  EXPECT_EQ(probes.PassesAsAdmin(0), answered.admin);
}

const Answered kAnswers[] = {
    {"last_of_an_unsorted_answer", {9, 3, 7, 1}, 1, true},
    {"first_of_an_unsorted_answer", {9, 3, 7, 1}, 9, true},
    {"between_two_members", {9, 3, 7, 1}, 5, false},
    {"listed_twice", {4, 2, 4}, 4, true},
    {"beside_an_id_listed_twice", {4, 2, 4}, 3, false},
    {"largest_id", {1, kLargest, 3}, kLargest, true},
    {"largest_id_absent", {kLargest - 1, 1}, kLargest, false},
    {"zero", {5, 0}, 0, true},
    {"above_every_member", {5, 6}, 7, false},
    {"low_half_of_a_member", {0x0000'0001'0000'0005ULL}, 5, false},
    {"other_high_half", {0x0000'0001'0000'0005ULL}, 0x0000'0002'0000'0005ULL, false},
    {"top_bit_only", {0x8000'0000'0000'0005ULL}, 5, false},
    {"without_its_top_bit", {5}, 0x8000'0000'0000'0005ULL, false},
    {"empty_answer", {}, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Answers, MembershipAnswers, ::testing::ValuesIn(kAnswers),
                         test_support::NameField());

// Random answers of few distinct ids, so that they repeat ids and miss others, refreshed again
// and again, each checked against a scan of the answer at every id that could be in it.
TEST(RandomAnswers, AgreeWithAScanOfEachAnswer) {
  // Their low halves alike in pairs; an answer is drawn from the first half of the pool.
  std::vector<std::uint64_t> pool{kLargest};
  for (std::uint64_t k = 0; k < 12; ++k) {
    pool.push_back(k * 0x0000'0001'0000'0001ULL);
    pool.push_back(k | 0x8000'0000'0000'0000ULL);
  }
  Probes probes({}, pool);
  ASSERT_TRUE(probes.Load());
  std::mt19937_64 random(20270103);
  std::uniform_int_distribution<std::size_t> length(0, 40);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  for (int round = 0; round < 30; ++round) {
    std::vector<std::uint64_t> admins(length(random));
    for (std::uint64_t& id : admins) {
      id = pool[pick(random) / 2];
    }
    probes.Answer(admins);
    for (std::size_t probe = 0; probe < pool.size(); ++probe) {
      const bool listed = std::find(admins.begin(), admins.end(), pool[probe]) != admins.end();
      ASSERT_EQ(probes.PassesAsAdmin(probe), listed)
          << "round " << round << ", id " << pool[probe] << ", " << admins.size() << " listed";
    }
  }
}

}  // namespace
