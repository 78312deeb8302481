#pragma once

#include <cstdint>
#include <string_view>

#include "host/fstring.hpp"
#include "host/game_objects.hpp"

namespace bench {

// How a chat command ends.
enum class Outcome { kImprinted, kInvalidCommand, kInvalidTarget, kNotInTribe, kNotBaby };

// What the host and the game are asked for one command of a one-word message: the same lookups
// by name, host calls, game calls and allocator sizes, in the same order, as the plugin asks
// for that outcome, with every decision and every conversion already made.
class HostFloor {
 public:
  HostFloor(AShooterPlayerController* controller, Outcome outcome, std::string_view word);

  void Run();

 private:
  void ReachTarget();
  void Answer();

  AShooterPlayerController* controller_;
  Outcome outcome_;
  std::uint64_t word_bytes_;
  std::uint64_t pieces_bytes_;
  std::uint64_t answer_bytes_;
  FString answer_;
};

}  // namespace bench
