// Every way a chat command can end, through the real library: the answer, the allocator's
// account before and after, and a lookup by name before every game call.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "real_plugin_host.hpp"
#include "tribe_world.hpp"

namespace {

// Runs one chat message per table row against a freshly loaded plugin and checks what the player
// is shown. The body fills the world and sets the player's aim before the load, then sends the
// message and reads back the notifications and the traced events. Rows differ only in player,
// target, message and expected answer, so a new outcome needs just a new row.
struct CommandPath {
  const char* name;
  sandbox::PlayerSetup player;
  const char* target;  // "" aims at nothing
  const char* message;
  const char* answer;  // "" when the player gets no notification
};

class CommandPaths : public ::testing::TestWithParam<CommandPath> {};

// Teams as a server has them: a tribe's team is a large 32-bit number, and a player outside any
// tribe has a small one. The pairs below differ only above the low 8 and 16 bits, so a read of
// the team narrower than 32 bits takes them for one tribe.
constexpr std::int32_t kTribe = 1'234'567'890;
constexpr std::int32_t kLoner = 1;
constexpr std::int32_t kAboveTheLowByte = kLoner + (1 << 8);     // 257
constexpr std::int32_t kAboveTheLow16Bits = kLoner + (1 << 16);  // 65,537

TEST_P(CommandPaths, AnswerOnceBalanceTheAllocatorAndLookUpEveryMember) {
  const CommandPath& path = GetParam();
  RealPluginHost session(/*trace=*/true);
  session.Configure({.group = "Breeders"});
  sandbox::World& world = session->GetWorld();
  test_support::AddTribeWorld(world, {.tribe = kTribe, .stranger_tribe = kTribe + 1});
  world.AddCreature("loners_pup", {.team = kLoner, .baby = true});
  world.AddCreature("pup_of_257", {.team = kAboveTheLowByte, .baby = true});
  world.AddCreature("pup_of_65537", {.team = kAboveTheLow16Bits, .baby = true});
  world.AddActor("rock", kTribe);
  world.AddPlayer("player", path.player);
  if (*path.target != '\0') {
    session->PlayerNamed("player").aim = &session->TargetNamed(path.target);
  }
  ASSERT_TRUE(session.Load());

  const std::size_t blocks_before = session->OutstandingBlocks();
  const std::size_t first_event = session->Events().Size();
  session->Command("player", path.message);
  EXPECT_EQ(session->OutstandingBlocks(), blocks_before);
  const std::vector<sandbox::Notification> answers = session->LastNotifications();
  if (*path.answer == '\0') {
    EXPECT_TRUE(answers.empty());
  } else {
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].text, path.answer);
  }

  const std::vector<sandbox::Event> events = session->Events().All();
  int calls = 0;
  for (std::size_t i = first_event; i < events.size(); ++i) {
    if (sandbox::KindOf(events[i]) != sandbox::EventKind::kCall) {
      continue;
    }
    ++calls;
    ASSERT_GT(i, first_event);
    EXPECT_EQ(sandbox::KindOf(events[i - 1]), sandbox::EventKind::kLookup) << events[i].dump();
    EXPECT_EQ(events[i - 1]["name"], events[i]["name"]) << events[i].dump();
  }
  EXPECT_GT(calls, 0);
}

const sandbox::PlayerSetup kAlive{.id = 77, .team = kTribe};
const sandbox::PlayerSetup kAloneAlive{.id = 77, .team = kLoner};

INSTANTIATE_TEST_SUITE_P(
    EveryOutcome, CommandPaths,
    ::testing::Values(
        CommandPath{"imprinted", kAlive, "pup", "/imprint", "Dino Max Imprinted!"},
        CommandPath{"no_word", kAlive, "pup", "", "Invalid chat command!"},
        CommandPath{"other_word", kAlive, "pup", "hello /imprint", "Invalid chat command!"},
        CommandPath{"aims_at_nothing", kAlive, "", "/imprint", "Invalid target!"},
        CommandPath{"aims_at_an_actor", kAlive, "rock", "/imprint", "Invalid target!"},
        CommandPath{"other_tribe", kAlive, "stranger", "/imprint", "Dino is not in your tribe!"},
        CommandPath{"alone", kAloneAlive, "loners_pup", "/imprint", "Dino Max Imprinted!"},
        CommandPath{"team_differs_above_the_low_byte", kAloneAlive, "pup_of_257", "/imprint",
                    "Dino is not in your tribe!"},
        CommandPath{"team_differs_above_the_low_16_bits", kAloneAlive, "pup_of_65537", "/imprint",
                    "Dino is not in your tribe!"},
        CommandPath{"adult", kAlive, "grown", " /imprint  now ", "Dino is not a baby!"},
        CommandPath{"dead", {.id = 77, .team = kTribe, .dead = true}, "pup", "/imprint", ""},
        CommandPath{"no_player_state",
                    {.id = 77, .team = kTribe, .has_state = false},
                    "pup",
                    "/imprint",
                    ""},
        CommandPath{"no_character",
                    {.id = 77, .team = kTribe, .has_character = false},
                    "pup",
                    "/imprint",
                    "Invalid target!"}),
    test_support::NameField());

}  // namespace
