#pragma once

#include <cstdint>
#include <map>
#include <string>

// The host's limit on how often one player may chat (`host chat-limit on`): a message sent less
// than kChatLimitMicroseconds of host time after that player's last message that went through is
// dropped before any command sees it. Off by default, so that a script may send two lines at
// once; the times are kept all along, so that turning it on counts the messages before.
namespace sandbox {

inline constexpr std::int64_t kChatLimitMicroseconds = 1'000'000;

class ChatLimit {
 public:
  void SetOn(bool on);
  // Whether the message `player` sends at `now` goes through; one that does is the player's
  // last from then on.
  bool Passes(const std::string& player, std::int64_t now);

 private:
  bool on_ = false;
  std::map<std::string, std::int64_t> last_through_;
};

}  // namespace sandbox
