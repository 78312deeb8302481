/*
 * Keeps a list in order of imprint and a map from player to list node; both change together, so
 * finding, renewing or dropping an entry needs no scan.
 */
#include "imprint/imprint_cooldown.hpp"

#include <iterator>

namespace cradlebond {

std::optional<std::int64_t> ImprintCooldown::SecondsLeft(std::uint64_t player,
                                                         std::int32_t cooldown_seconds,
                                                         std::int64_t now_microseconds) const {
  constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;
  const auto found = by_player_.find(player);
  if (cooldown_seconds <= 0 || found == by_player_.end()) {
    return std::nullopt;
  }
  // The cooldown in force counts, so that a reload that shortens it lets players in at once.
  const std::int64_t left =
      found->second->at + cooldown_seconds * kMicrosecondsPerSecond - now_microseconds;
  if (left <= 0) {
    return std::nullopt;
  }
  // Rounded up so that a wait still running is not told as zero: 1 microsecond left gives 1, and
  // 1,000,001 give 2.
  return (left + kMicrosecondsPerSecond - 1) / kMicrosecondsPerSecond;
}

void ImprintCooldown::Imprinted(std::uint64_t player, std::int64_t now_microseconds) {
  if (const auto found = by_player_.find(player); found != by_player_.end()) {
    found->second->at = now_microseconds;
    // Splicing relinks the node in place, so the iterator held in the map stays valid.
    order_.splice(order_.end(), order_, found->second);
    return;
  }
  if (by_player_.size() == kKeptPlayers) {
    // Erased before the pop, as the key is read from the front node.
    by_player_.erase(order_.front().player);
    order_.pop_front();
  }
  order_.push_back({player, now_microseconds});
  by_player_.emplace(player, std::prev(order_.end()));
}

}  // namespace cradlebond
