#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <unordered_map>

namespace cradlebond {

// When each player last imprinted, on the plugin's clock (common/plugin_clock.hpp), so that the
// same player's next imprint can wait for the cooldown. A server has at most a few hundred
// players; past kKeptPlayers the one who imprinted longest ago is forgotten, which can only
// shorten a wait that has most likely ended. Used on the game thread only.
class ImprintCooldown {
 public:
  static constexpr std::size_t kKeptPlayers = 4096;

  // The whole seconds, rounded up, before `player` may imprint again under a cooldown of
  // `cooldown_seconds`; nullopt when they may now.
  [[nodiscard]] std::optional<std::int64_t> SecondsLeft(std::uint64_t player,
                                                        std::int32_t cooldown_seconds,
                                                        std::int64_t now_microseconds) const;
  // `player` imprinted at `now_microseconds`.
  void Imprinted(std::uint64_t player, std::int64_t now_microseconds);

  [[nodiscard]] std::size_t Players() const { return by_player_.size(); }

 private:
  struct Last {
    std::uint64_t player;
    std::int64_t at;
  };
  // Oldest imprint first.
  std::list<Last> order_;
  std::unordered_map<std::uint64_t, std::list<Last>::iterator> by_player_;
};

}  // namespace cradlebond
