// The record of each imprint (LogImprints): one a success and none else, the game's names in it
// escaped and cut as a record quotes outside text, and nothing of it while the key is off.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "real_plugin_host.hpp"

namespace {

constexpr const char* kRecordStart = "Imprint: ";

std::vector<std::string> ImprintRecords(const RealPluginHost& session) {
  std::vector<std::string> records = session.LogTexts("info");
  std::erase_if(records, [](const std::string& text) { return text.rfind(kRecordStart, 0) != 0; });
  return records;
}

void Start(RealPluginHost& session, std::optional<bool> log_imprints, int cooldown = 0) {
  session.WriteConfigText(PluginConfigText(
      {.require_group = false, .group = "", .allow_adults = false, .command = "/imprint"},
      std::nullopt, {.cooldown_seconds = cooldown, .log_imprints = log_imprints}));
  sandbox::World& world = session->GetWorld();
  sandbox::Creature& pup = world.AddCreature("pup", {.team = 1, .baby = true});
  world.AddCreature("grown", {.team = 1, .baby = false});
  world.AddPlayer("alice", {.id = 7, .team = 1}).aim = &pup;
  ASSERT_TRUE(session.Load());
}

TEST(ImprintRecord, OneForEachImprintAndNoneForARefusalOrAWait) {
  RealPluginHost session;
  Start(session, true, 10);
  sandbox::Player& alice = *session->GetWorld().FindPlayer("alice");
  session->Command("alice", "/imprint");
  session->Command("alice", "/imprint");  // waits for the cooldown
  alice.aim = session->GetWorld().FindTarget("grown");
  session->Wait(10'000'000);
  session->Command("alice", "/imprint");  // an adult
  session->Command("alice", "/imprnt");
  alice.aim = session->GetWorld().FindTarget("pup");
  session->Command("alice", "/imprint");
  EXPECT_EQ(
      ImprintRecords(session),
      std::vector<std::string>(2, R"(Imprint: "alice" (player id 7) imprinted "pup" of tribe 1.)"));
  session->Unload();
}

TEST(ImprintRecord, NoneWhileTheKeyIsOffOrAbsent) {
  for (const std::optional<bool> log_imprints :
       {std::optional<bool>(false), std::optional<bool>()}) {
    RealPluginHost session;
    Start(session, log_imprints);
    session->Command("alice", "/imprint");
    EXPECT_EQ(session.LastAnswer(), "Dino Max Imprinted!");
    EXPECT_TRUE(ImprintRecords(session).empty());
    session->Unload();
  }
}

// A player or a tribe names a creature as they like: the record shows the name as it is, but a
// control character escaped, and a name of any length cut.
TEST(ImprintRecord, AGameNameIsEscapedAndCut) {
  RealPluginHost session;
  Start(session, true);
  session->CreatureNamed("pup").tamed_name.Set("Rex\x1B[2J\nInfo: forged");
  session->Command("alice", "/imprint");
  session->CreatureNamed("pup").tamed_name.Set(std::string(100'000, 'x'));
  session->Command("alice", "/imprint");
  const std::vector<std::string> records = ImprintRecords(session);
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(
      records[0],
      R"(Imprint: "alice" (player id 7) imprinted "Rex\u001B[2J\u000AInfo: forged" of tribe 1.)");
  EXPECT_LT(records[1].size(), 1'000U);
  EXPECT_NE(records[1].find("more bytes cut"), std::string::npos) << records[1];
  session->Unload();
}

}  // namespace
