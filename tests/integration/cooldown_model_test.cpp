// Random sessions of imprints, waits, reloads and unloads, each answer checked against a small
// model of the cooldown: an imprint starts the player's cooldown when one is in force; the
// player's next imprint before it has passed, on the host's clock, is answered with the whole
// seconds left, rounded up, and changes nothing; a refusal by the rules starts none and comes
// first; a reload's cooldown counts at once, for imprints made before it; an unload forgets
// every player. The pauses stand at the edges of the cooldowns the sessions use.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "real_plugin_host.hpp"
#include "sandbox/host/session.hpp"

namespace {

constexpr int kSessions = 100;
constexpr int kStepsPerSession = 40;
constexpr std::int64_t kSecond = 1'000'000;

constexpr std::array kCooldowns = {0, 1, 5, 30};
constexpr std::array kPauses = {std::int64_t{0},  kSecond / 2,     kSecond - 1,
                                kSecond,          5 * kSecond - 1, 5 * kSecond,
                                29 * kSecond + 1, 30 * kSecond,    31 * kSecond};

struct CooldownModel {
  int cooldown = 0;
  std::map<std::string, std::int64_t> imprinted_at;

  // The notice that a player of the creature's tribe (or not) sees at `now`.
  std::string Imprint(const std::string& player, bool own_tribe, std::int64_t now) {
    if (!own_tribe) {
      return "Dino is not in your tribe!";
    }
    const auto last = imprinted_at.find(player);
    if (cooldown > 0 && last != imprinted_at.end() && now < last->second + cooldown * kSecond) {
      const std::int64_t left = last->second + cooldown * kSecond - now;
      return "Imprinting again in " + std::to_string((left + kSecond - 1) / kSecond) + " s!";
    }
    if (cooldown > 0) {
      imprinted_at[player] = now;
    }
    return "Dino Max Imprinted!";
  }
};

// No cooldown is sometimes the key at 0, sometimes the file of the four keys alone.
void Configure(RealPluginHost& session, int cooldown, std::mt19937& random) {
  const PluginConfig config{
      .require_group = false, .group = "", .allow_adults = false, .command = "/imprint"};
  const std::optional<int> key =
      cooldown == 0 && random() % 2 == 0 ? std::nullopt : std::optional(cooldown);
  session.WriteConfigText(
      PluginConfigText(config, std::nullopt, {.cooldown_seconds = key, .log_imprints = {}}));
}

void RunSession(unsigned seed) {
  std::mt19937 random(seed);
  CooldownModel model{.cooldown = kCooldowns[random() % kCooldowns.size()], .imprinted_at = {}};
  RealPluginHost session;
  Configure(session, model.cooldown, random);
  sandbox::World& world = session->GetWorld();
  sandbox::Creature& own = world.AddCreature("pup", {.team = 1, .baby = true});
  sandbox::Creature& foreign = world.AddCreature("stranger", {.team = 2, .baby = true});
  for (const char* player : {"alice", "bob"}) {
    world.AddPlayer(player, {});
  }
  ASSERT_TRUE(session.Load());
  std::string done = "loaded with " + std::to_string(model.cooldown) + " s";
  for (int step = 0; step < kStepsPerSession; ++step) {
    const unsigned action = random() % 10;
    if (action == 0) {
      model.cooldown = kCooldowns[random() % kCooldowns.size()];
      Configure(session, model.cooldown, random);
      ASSERT_TRUE(session->RunLine(sandbox::ServerLine::kConsole, "cradlebond.reload").handled);
      done += ", reloaded with " + std::to_string(model.cooldown) + " s";
      continue;
    }
    if (action == 1) {
      session->Unload();
      model.imprinted_at.clear();
      ASSERT_TRUE(session.Load());
      done += ", unloaded and loaded";
      continue;
    }
    session->Wait(kPauses[random() % kPauses.size()]);
    const std::string player = random() % 2 == 0 ? "alice" : "bob";
    const bool own_tribe = random() % 4 != 0;
    world.FindPlayer(player)->aim = own_tribe ? &own : &foreign;
    const std::string expected =
        model.Imprint(player, own_tribe, session->Timer().NowMicroseconds());
    session->Say(player, "/imprint");
    ASSERT_EQ(session.LastAnswer(), expected)
        << "session " << seed << ": " << done << "; " << player << " at " << session->Now()
        << " s, " << (own_tribe ? "own" : "foreign") << " creature";
    done += ", " + player + " at " + std::to_string(session->Now()) + " s";
  }
  session->Unload();
}

TEST(CooldownModel, RandomImprintsReloadsAndUnloadsWaitAsTheCooldownSays) {
  for (unsigned seed = 1; seed <= kSessions; ++seed) {
    RunSession(seed);
    if (HasFatalFailure()) {
      return;
    }
  }
}

}  // namespace
