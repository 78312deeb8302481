/*
 * Repeats the host and game requests of one chat command without the plugin's own work. The
 * constructor settles the block sizes and the answer text, so Run only has to allocate, look up
 * the target as far as the outcome needs, notify and free. The order of these calls is part of the
 * contract: the floor's trace is compared with the plugin's, event by event.
 */
#include "bench/host_floor.hpp"

#include <benchmark/benchmark.h>

#include <string_view>

#include "host/fmemory.hpp"
#include "host/game_functions.hpp"
#include "host/host_api.hpp"
#include "host/storage_growth.hpp"
#include "imprint/result_notification.hpp"

namespace bench {
namespace {

// Bytes of a string's block: the characters and a terminating zero, grown as from an empty array.
// The 8 characters of "/imprint" thus ask for a capacity of at least 9 units.
std::uint64_t TextBytes(std::size_t characters) {
  return sizeof(FStringUnit) * static_cast<std::uint64_t>(cradlebond::game::GrownCapacity(
                                   static_cast<std::int64_t>(characters) + 1, 0));
}

std::string_view AnswerText(Outcome outcome) {
  using cradlebond::Message;
  switch (outcome) {
    case Outcome::kImprinted:
      return cradlebond::DefaultText(Message::kImprinted);
    case Outcome::kInvalidCommand:
      return cradlebond::DefaultText(Message::kInvalidCommand);
    case Outcome::kInvalidTarget:
      return cradlebond::DefaultText(Message::kInvalidTarget);
    case Outcome::kNotInTribe:
      return cradlebond::DefaultText(Message::kNotInTribe);
    case Outcome::kNotBaby:
      return cradlebond::DefaultText(Message::kNotBaby);
  }
  return "";
}

}  // namespace

HostFloor::HostFloor(AShooterPlayerController* controller, Outcome outcome, std::string_view word)
    : controller_(controller),
      outcome_(outcome),
      word_bytes_(TextBytes(word.size())),
      pieces_bytes_(sizeof(FString) *
                    static_cast<std::uint64_t>(cradlebond::game::GrownCapacity(1, 0))),
      answer_bytes_(TextBytes(AnswerText(outcome).size())),
      answer_(AnswerText(outcome)) {}

void HostFloor::Run() {
  FMemory::RequireFree();
  // Both blocks stay allocated across the answer and are freed after it, the word first; moving
  // either call changes the trace.
  void* word = FMemory::Malloc(word_bytes_, 0);
  void* pieces = FMemory::Malloc(pieces_bytes_, 0);
  // An unknown command is answered before any target is looked up.
  if (outcome_ != Outcome::kInvalidCommand) {
    ReachTarget();
  }
  Answer();
  FMemory::Free(word);
  FMemory::Free(pieces);
}

void HostFloor::ReachTarget() {
  // Nothing uses these results, so DoNotOptimize keeps the compiler from dropping the work that
  // yields them.
  benchmark::DoNotOptimize(
      cradlebond::game::ReadField<cradlebond::game::kPlayerStateField>(controller_));
  benchmark::DoNotOptimize(ArkApi::IApiUtils::IsPlayerDead(controller_));
  benchmark::DoNotOptimize(ArkApi::IApiUtils::GetSteamIdFromController(controller_));
  benchmark::DoNotOptimize(
      cradlebond::game::ReadField<cradlebond::game::kTargetingTeamField>(controller_));
  AShooterCharacter* character =
      cradlebond::game::Call<cradlebond::game::kGetPlayerCharacter>(controller_);
  AActor* target = cradlebond::game::Call<cradlebond::game::kGetAimedActor>(
      character, 6, nullptr, 0.0F, 0.0F, nullptr, nullptr, false, false, false);
  // Nothing is aimed at in this case, so the target must not be touched below.
  if (outcome_ == Outcome::kInvalidTarget) {
    return;
  }
  UClass* creature_class = cradlebond::game::Call<cradlebond::game::kDinoStaticClass>();
  benchmark::DoNotOptimize(cradlebond::game::Call<cradlebond::game::kIsA>(target, creature_class));
  benchmark::DoNotOptimize(
      cradlebond::game::ReadField<cradlebond::game::kTargetingTeamField>(target));
  if (outcome_ == Outcome::kNotInTribe) {
    return;
  }
  benchmark::DoNotOptimize(
      cradlebond::game::BitFieldIsSet<cradlebond::game::kIsBabyBitField>(target));
  if (outcome_ == Outcome::kNotBaby) {
    return;
  }
  // Only kImprinted gets this far. The cast is unchecked, so the player must already be aimed at a
  // creature that fits the outcome.
  cradlebond::game::Call<cradlebond::game::kUpdateImprintingQuality>(
      static_cast<APrimalDinoCharacter*>(target), 1.0F);
}

void HostFloor::Answer() {
  // Never written to: the block only costs what a text of this length costs, while the
  // notification shows answer_, built once in the constructor.
  void* text = FMemory::Malloc(answer_bytes_, 0);
  const FLinearColor color =
      outcome_ == Outcome::kImprinted ? cradlebond::kSuccessColor : cradlebond::kFailureColor;
  cradlebond::game::Call<cradlebond::game::kNotify>(controller_, &answer_, color,
                                                    cradlebond::kDisplayScale,
                                                    cradlebond::kDisplayTime, nullptr, nullptr);
  FMemory::Free(text);
}

}  // namespace bench
