// A game update may rename a member, and the host then finds nothing under the old name. For
// each member the command uses, taken away in turn, through the real library with the trace on:
// the command ends at the lookup that finds nothing, so nothing is looked up or called after it
// but the release of what the command had taken; the creature is imprinted only when the
// member comes after the imprint; nothing is shown; and one error record per load names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "real_plugin_host.hpp"
#include "tribe_world.hpp"

namespace {

struct Removal {
  const char* member;
  float quality;  // of the aimed baby afterwards
};

class GameUpdate : public ::testing::TestWithParam<Removal> {
 protected:
  void SetUp() override {
    session_.Configure({.group = "Breeders"});
    session_->GetWorld().AddPlayer("alice", {.id = 1, .team = 1}).aim =
        &test_support::AddTribeWorld(session_->GetWorld()).pup;
    ASSERT_TRUE(session_.Load());
  }

  std::size_t Records(const std::string& member) {
    const std::vector<std::string> errors = session_.LogTexts("error");
    return static_cast<std::size_t>(
        std::count_if(errors.begin(), errors.end(), [&](const std::string& text) {
          return text.starts_with("Game member not found: " + member + ".");
        }));
  }

  RealPluginHost session_{/*trace=*/true};
};

TEST_P(GameUpdate, TheCommandEndsAtTheMissingMemberAndNamesItOncePerLoad) {
  const Removal& removal = GetParam();
  session_->GameMembersRemoved().Remove(removal.member);
  const std::size_t blocks_before = session_->OutstandingBlocks();

  const std::size_t first_event = session_->Events().Size();
  session_->Command("alice", "/imprint");
  EXPECT_TRUE(session_->LastNotifications().empty());
  EXPECT_EQ(session_->CreatureNamed("pup").imprinting_quality, removal.quality);
  EXPECT_EQ(session_->OutstandingBlocks(), blocks_before);

  const std::vector<sandbox::Event> events = session_->Events().All();
  std::size_t missing_at = events.size();
  for (std::size_t i = first_event; i < events.size(); ++i) {
    const sandbox::Event& event = events[i];
    if (sandbox::KindOf(event) != sandbox::EventKind::kLookup &&
        sandbox::KindOf(event) != sandbox::EventKind::kCall) {
      continue;
    }
    if (missing_at == events.size()) {
      if (sandbox::KindOf(event) == sandbox::EventKind::kLookup &&
          event["name"] == removal.member) {
        missing_at = i;
      }
      EXPECT_NE(sandbox::KindOf(event) == sandbox::EventKind::kCall ? event["name"] : "",
                removal.member)
          << event.dump();
    } else {
      EXPECT_EQ(event["name"], "FMemory.Free") << "after the missing member: " << event.dump();
    }
  }
  EXPECT_LT(missing_at, events.size()) << "the command never looked the member up";
  EXPECT_EQ(Records(removal.member), 1U);

  session_->Command("alice", "/imprint");
  session_->Command("alice", "hello");
  EXPECT_EQ(Records(removal.member), 1U) << "one record per load, however many commands";
  EXPECT_EQ(session_->OutstandingBlocks(), blocks_before);

  // Found while the plugin starts and stops, which need the allocator.
  session_->GameMembersRemoved().Restore(removal.member);
  session_->Unload();
  EXPECT_EQ(session_->OutstandingBlocks(), 0U);
  ASSERT_TRUE(session_.Load());
  session_->GameMembersRemoved().Remove(removal.member);
  session_->Command("alice", "/imprint");
  EXPECT_EQ(Records(removal.member), 2U) << "a new load names it again";
  session_->GameMembersRemoved().Restore(removal.member);
  session_->Unload();
  EXPECT_EQ(session_->OutstandingBlocks(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMemberTheCommandUses, GameUpdate,
    ::testing::Values(Removal{"FMemory.Free", 0.0F}, Removal{"FMemory.Malloc", 0.0F},
                      Removal{"AController.PlayerState", 0.0F},
                      Removal{"AActor.TargetingTeam", 0.0F},
                      Removal{"AShooterPlayerController.GetPlayerCharacter", 0.0F},
                      Removal{"APrimalCharacter.GetAimedActor", 0.0F},
                      Removal{"APrimalDinoCharacter.GetPrivateStaticClass", 0.0F},
                      Removal{"UObjectBaseUtility.IsA", 0.0F},
                      Removal{"APrimalDinoCharacter.bIsBaby", 0.0F},
                      Removal{"APrimalDinoCharacter.UpdateImprintingQuality", 0.0F},
                      Removal{"AShooterPlayerController.ClientServerSOTFNotificationCustom", 1.0F}),
    [](const ::testing::TestParamInfo<Removal>& param) {
      std::string name = param.param.member;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

// A member missing when the plugin starts, as on a server after an update. The start asks for
// every name on the loading thread, so the host adds the missing name to its table there and
// nowhere else (a miss later, on a refresh's thread, is a race inside the real host, and the
// sandbox aborts on it); then the chat, console and RCON commands and the refreshes skip what
// needs it, with no notice that says otherwise, and name it once a load.
struct StartRemoval {
  const char* member;
  const char* answer;  // the notice the command still gives, or ""
  float quality;
  bool log_imprints = false;  // the names of an imprint's record are used only with it
  bool unnamed = false;       // the creature's kind is named only where its tribe gave no name
};

class GameUpdateBeforeTheStart : public ::testing::TestWithParam<StartRemoval> {};

TEST_P(GameUpdateBeforeTheStart, TheStartAddsTheNameAndWhatNeedsItIsSkipped) {
  const StartRemoval& removal = GetParam();
  constexpr std::int64_t kSeconds = 1'000'000;
  RealPluginHost session;
  session.WriteConfigText(
      PluginConfigText({.group = "Breeders"}, std::nullopt,
                       {.cooldown_seconds = {}, .log_imprints = removal.log_imprints}));
  session->GetWorld().AddPlayer("alice", {.id = 1, .team = 1}).aim =
      &test_support::AddTribeWorld(session->GetWorld()).pup;
  if (removal.unnamed) {
    session->CreatureNamed("pup").tamed_name.Set("");
  }
  session->GameMembersRemoved().Remove(removal.member);

  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE("load " + std::to_string(load));
    static_cast<void>(session.Load());
    for (int command = 0; command < 2; ++command) {
      session->Command("alice", "/imprint");
      EXPECT_EQ(session->LastNotifications().size(), *removal.answer == '\0' ? 0U : 1U);
      EXPECT_EQ(session.LastAnswer(), removal.answer);
      session->RunLine(sandbox::ServerLine::kRcon, "cradlebond.status");
      session->RunLine(sandbox::ServerLine::kConsole, "cradlebond.status");
      session->Wait(70 * kSeconds);
    }
    EXPECT_EQ(session->CreatureNamed("pup").imprinting_quality, removal.quality);
    session->CreatureNamed("pup").imprinting_quality = 0.0F;
    session->Unload();

    // Each reporter names the member once a load, and at least one does.
    const std::size_t command_records =
        session.CountLogs("error", std::string("Game member not found: ") + removal.member + ".");
    const std::size_t refresh_records = session.CountLogs(
        "warning", std::string("Group members not refreshed: the host finds no game member ") +
                       removal.member + ".");
    const std::size_t start_records = session.CountLogs(
        "error",
        std::string("Cradlebond did not start: the host finds no game member ") + removal.member);
    EXPECT_LE(command_records, static_cast<std::size_t>(load));
    EXPECT_LE(refresh_records, static_cast<std::size_t>(load));
    EXPECT_LE(start_records, static_cast<std::size_t>(load));
    EXPECT_GE(command_records + refresh_records + start_records, static_cast<std::size_t>(load));
  }

  // The first start added the member and the missing function's name; the second found both.
  const std::vector<sandbox::MemberInsert> inserts = session->GameMembersRemoved().Inserts();
  ASSERT_EQ(inserts.size(), 2U);
  for (const sandbox::MemberInsert& insert : inserts) {
    EXPECT_TRUE(insert.in_start) << insert.name;
    EXPECT_EQ(insert.thread, std::this_thread::get_id()) << insert.name;
  }
  EXPECT_EQ(inserts[1].name, removal.member);
  EXPECT_EQ(session->CallbackErrors(), 0U) << session->FirstCallbackError();
}

INSTANTIATE_TEST_SUITE_P(
    EveryMemberThePluginUses, GameUpdateBeforeTheStart,
    ::testing::Values(
        StartRemoval{"FMemory.Malloc", "", 0.0F},
        StartRemoval{"FMemory.Realloc", "Dino Max Imprinted!", 1.0F},
        StartRemoval{"FMemory.Free", "", 0.0F}, StartRemoval{"AController.PlayerState", "", 0.0F},
        StartRemoval{"AActor.TargetingTeam", "", 0.0F},
        StartRemoval{"AShooterPlayerController.GetPlayerCharacter", "", 0.0F},
        StartRemoval{"APrimalCharacter.GetAimedActor", "", 0.0F},
        StartRemoval{"APrimalDinoCharacter.GetPrivateStaticClass", "", 0.0F},
        StartRemoval{"UObjectBaseUtility.IsA", "", 0.0F},
        StartRemoval{"APrimalDinoCharacter.bIsBaby", "", 0.0F},
        StartRemoval{"APrimalDinoCharacter.UpdateImprintingQuality", "", 0.0F},
        StartRemoval{"AShooterPlayerController.ClientServerSOTFNotificationCustom", "", 1.0F},
        StartRemoval{"RCONClientConnection.SendMessageW", "Dino Max Imprinted!", 1.0F},
        // The record comes after the notice: the imprint stands, and only the record is lost.
        StartRemoval{"APlayerState.PlayerName", "Dino Max Imprinted!", 1.0F, true},
        StartRemoval{"APrimalDinoCharacter.TamedName", "Dino Max Imprinted!", 1.0F, true},
        StartRemoval{"APrimalCharacter.DescriptiveName", "Dino Max Imprinted!", 1.0F, true, true}),
    [](const ::testing::TestParamInfo<StartRemoval>& param) {
      std::string name = param.param.member;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

}  // namespace
