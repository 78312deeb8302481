// The cooldown's memory of who imprinted when, against a clock the test moves.
#include "imprint/imprint_cooldown.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using cradlebond::ImprintCooldown;

constexpr std::int64_t kSecond = 1'000'000;

// What a player who imprinted at 0 hears later, under a cooldown of 30 s.
struct Wait {
  const char* name;
  std::int32_t cooldown;
  std::int64_t now;
  std::optional<std::int64_t> left;
};

TEST(ImprintCooldown, CountsTheSecondsLeftRoundedUpUntilTheCooldownHasPassed) {
  for (const Wait& wait : {
           Wait{"at once", 30, 0, 30},
           Wait{"a microsecond on", 30, 1, 30},
           Wait{"a microsecond short of the last second", 30, 29 * kSecond - 1, 2},
           Wait{"in the last second", 30, 29 * kSecond, 1},
           Wait{"a microsecond before the end", 30, 30 * kSecond - 1, 1},
           Wait{"at the end", 30, 30 * kSecond, std::nullopt},
           Wait{"long after", 30, 3600 * kSecond, std::nullopt},
           // The cooldown in force counts, not the one the imprint was made under.
           Wait{"a shorter cooldown since", 10, 20 * kSecond, std::nullopt},
           Wait{"a longer cooldown since", 60, 45 * kSecond, 15},
           Wait{"no cooldown", 0, 0, std::nullopt},
       }) {
    SCOPED_TRACE(wait.name);
    ImprintCooldown cooldown;
    cooldown.Imprinted(7, 0);
    EXPECT_EQ(cooldown.SecondsLeft(7, wait.cooldown, wait.now), wait.left);
    EXPECT_EQ(cooldown.SecondsLeft(8, wait.cooldown, wait.now), std::nullopt);
  }
}

TEST(ImprintCooldown, AnImprintStartsThePlayersCooldownAgain) {
  ImprintCooldown cooldown;
  cooldown.Imprinted(7, 0);
  cooldown.Imprinted(7, 100 * kSecond);
  EXPECT_EQ(cooldown.SecondsLeft(7, 30, 110 * kSecond), 20);
  EXPECT_EQ(cooldown.Players(), 1U);
}

// Past the bound, the player who imprinted longest ago is forgotten, whoever was added first.
TEST(ImprintCooldown, ForgetsTheLongestAgoPastTheBound) {
  ImprintCooldown cooldown;
  const std::uint64_t players = ImprintCooldown::kKeptPlayers;
  for (std::uint64_t player = 0; player < players; ++player) {
    cooldown.Imprinted(player, static_cast<std::int64_t>(player));
  }
  cooldown.Imprinted(0, kSecond);  // the first one imprints again, and is now the latest
  cooldown.Imprinted(players, kSecond + 1);
  EXPECT_EQ(cooldown.Players(), players);
  EXPECT_EQ(cooldown.SecondsLeft(1, 30, kSecond + 2), std::nullopt);  // forgotten
  EXPECT_EQ(cooldown.SecondsLeft(0, 30, kSecond + 2), 30);
  EXPECT_EQ(cooldown.SecondsLeft(2, 30, kSecond + 2), 29);
  EXPECT_EQ(cooldown.SecondsLeft(players, 30, kSecond + 2), 30);
}

}  // namespace
