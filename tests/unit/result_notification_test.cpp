// The notice a player sees is the text as given, whatever characters it holds.
#include "imprint/result_notification.hpp"

#include <gtest/gtest.h>

#include <string>

#include "in_process_host.hpp"
#include "sandbox/host/session.hpp"

namespace {

// A brace is no format for the notice: it reaches the screen, and nothing throws on the game
// thread.
TEST(ResultNotification, ShowsBracesAsTheyAre) {
  InProcessHost session(InProcessHost::FreshFolder("cradlebond-notice-"), false);
  sandbox::Player& alice = session->GetWorld().AddPlayer("alice", {});
  for (const std::string text : {"{}", "{0} of {name}", "}{", "{:>99999999}"}) {
    session->Say("alice", "hello");
    cradlebond::SendFailure(&alice.Controller(), text.c_str());
    ASSERT_EQ(session->LastNotifications().size(), 1U) << text;
    EXPECT_EQ(session->LastNotifications()[0].text, text);
  }
}

}  // namespace
