/*
 * While on, limits how often each player's chat passes.
 */
#include "sandbox/host/chat_limit.hpp"

namespace sandbox {

void ChatLimit::SetOn(bool on) { on_ = on; }

bool ChatLimit::Passes(const std::string& player, std::int64_t now) {
  const auto [last, first] = last_through_.try_emplace(player, now);
  if (first) {
    return true;
  }
  if (on_ && now - last->second < kChatLimitMicroseconds) {
    // A refusal keeps the old time, so retrying never lengthens the wait.
    return false;
  }
  last->second = now;
  return true;
}

}  // namespace sandbox
