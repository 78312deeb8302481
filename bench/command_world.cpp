/*
 * Builds the world that the command benchmarks run in and keeps the callback they call. The order
 * matters: player and groups exist before the plugin loads, so its first refresh finds the
 * members, and the callback is looked up only after that. The records of this setup are dropped
 * last, so a run starts with none of them.
 */
#include "bench/command_world.hpp"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/player_ids.hpp"
#include "tribe_world.hpp"

namespace bench {
namespace {

constexpr std::uint64_t kPlayerId = 4242;
constexpr std::int32_t kTribe = 1;
constexpr std::int64_t kGroupSize = 16;
constexpr const char* kOwnTexts =
    R"({"Imprinted": "Dino voll geprägt!", "InvalidCommand": "Ungültiger Befehl!",
        "InvalidTarget": "Ungültiges Ziel!", "NotInTribe": "Nicht dein Stamm!",
        "NotBaby": "Dino ist kein Baby!", "NotInGroup": "Nur für Züchter!"})";

}  // namespace

CommandWorld::CommandWorld(bool trace, bool own_texts, bool log_imprints)
    : session_(trace, own_texts ? kOwnTexts : "", log_imprints) {
  sandbox::World& world = session_->GetWorld();
  test_support::AddTribeWorld(world, {.tribe = kTribe, .stranger_tribe = kTribe + 1});
  controller_ = &world.AddPlayer("player", {.id = kPlayerId, .team = kTribe}).Controller();
  session_->Groups().Add("Admins", PlayerIds(1000, kGroupSize));
  // The player comes last, so the group rule scans the whole list.
  std::vector<std::uint64_t> breeders = PlayerIds(2000, kGroupSize);
  // Overwriting the last id instead of appending keeps the group at 16 members, as many as
  // "Admins" has.
  breeders.back() = kPlayerId;
  session_->Groups().Add("Breeders", breeders);
  session_.Load();
  session_.AwaitFirstRefresh();
  const sandbox::CommandRegistry::Entry* entry = session_->Commands().First();
  if (entry == nullptr) {
    std::fprintf(stderr, "the plugin registered no chat command\n");
    std::abort();
  }
  callback_ = &entry->callback;
  session_->ForgetRecords();
}

void CommandWorld::AimAt(Aim aim) {
  // Indexed by the numeric value of Aim, so both must keep the same order: kBaby is 1 and gives
  // "pup", while kNothing is 0 and clears the aim.
  static constexpr const char* kTargets[] = {nullptr, "pup", "grown", "stranger"};
  const char* target = kTargets[static_cast<int>(aim)];
  session_->PlayerNamed("player").aim =
      target == nullptr ? nullptr : &session_->TargetNamed(target);
}

}  // namespace bench
