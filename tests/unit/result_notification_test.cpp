// The notice a player sees is the text in force as it is, whatever characters it holds.
#include "imprint/result_notification.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/settings.hpp"
#include "host/host_api.hpp"
#include "in_process_host.hpp"
#include "sandbox/host/session.hpp"

namespace {

using cradlebond::Message;

class ResultNotification : public ::testing::Test {
 protected:
  void TearDown() override { cradlebond::PluginSettings = cradlebond::Settings{}; }

  static void Give(Message message, const std::string& utf8) {
    cradlebond::PluginSettings.Messages[static_cast<std::size_t>(message)] =
        FString::FromUnits(ArkApi::Tools::Utf8Decode(utf8));
  }

  // What the player is shown for `message` now.
  sandbox::Notification Shown(Message message, std::int64_t seconds_left = 0) {
    session_->Say("alice", "hello");
    cradlebond::SendNotice(&alice_.Controller(), message, seconds_left);
    EXPECT_EQ(session_->LastNotifications().size(), 1U);
    return session_->LastNotifications().at(0);
  }

  InProcessHost session_{InProcessHost::FreshFolder("cradlebond-notice-"), false};
  sandbox::Player& alice_ = session_->GetWorld().AddPlayer("alice", {});
};

// A brace is no format for the notice: it reaches the screen, and nothing throws on the game
// thread. Letters beyond ASCII reach it as they are, not as "?".
TEST_F(ResultNotification, ShowsTheFilesTextAsItIs) {
  for (const std::string text :
       {"{}", "{0} of {name}", "}{", "{:>99999999}", "Dino ist geprägt! 🦖", "{seconds}"}) {
    Give(Message::kNotBaby, text);
    EXPECT_EQ(Shown(Message::kNotBaby).text, text);
  }
}

TEST_F(ResultNotification, EachNoticeHasItsDefaultUntilTheFileGivesItsOwn) {
  struct Case {
    Message message;
    const char* shown;
    bool green;
  };
  const std::vector<Case> cases = {
      {Message::kImprinted, "Dino Max Imprinted!", true},
      {Message::kInvalidCommand, "Invalid chat command!", false},
      {Message::kInvalidTarget, "Invalid target!", false},
      {Message::kNotInTribe, "Dino is not in your tribe!", false},
      {Message::kNotBaby, "Dino is not a baby!", false},
      {Message::kNotInGroup, "Dino is not in your tribe!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const sandbox::Notification by_default = Shown(c.message);
    EXPECT_EQ(by_default.text, c.shown);
    EXPECT_EQ(by_default.color.G, c.green ? 1.0F : 0.0F);
    EXPECT_EQ(by_default.color.R, c.green ? 0.0F : 1.0F);
    Give(c.message, std::string("own ") + c.shown);
    const sandbox::Notification own = Shown(c.message);
    EXPECT_EQ(own.text, std::string("own ") + c.shown);
    EXPECT_EQ(own.color.G, by_default.color.G);
  }
}

// Only the mark is replaced, each time it stands; every other brace stays.
TEST_F(ResultNotification, TheCooldownShowsTheSecondsWhereItsMarkStands) {
  struct Case {
    const char* text;  // null: the default
    std::int64_t seconds;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {nullptr, 30, "Imprinting again in 30 s!"},
      {nullptr, 0, "Imprinting again in 0 s!"},
      {"Noch {seconds} s, {seconds}!", 86400, "Noch 86400 s, 86400!"},
      {"{seconds}{seconds}", 7, "77"},
      {"Wait {Seconds} {seconds {}", 5, "Wait {Seconds} {seconds {}"},
      {"no number", 5, "no number"},
      {"{{seconds}}", 12, "{12}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    cradlebond::PluginSettings = cradlebond::Settings{};
    if (c.text != nullptr) {
      Give(Message::kCooldown, c.text);
    }
    const sandbox::Notification shown = Shown(Message::kCooldown, c.seconds);
    EXPECT_EQ(shown.text, c.shown);
    EXPECT_EQ(shown.color.R, 1.0F);
  }
}

}  // namespace
