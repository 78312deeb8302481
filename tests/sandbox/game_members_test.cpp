// Game members by name: the fields, bit field and functions of the sandbox's world.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "fake_plugin_host.hpp"
#include "host/fmemory.hpp"
#include "host/game_functions.hpp"
#include "host/host_api.hpp"
#include "sandbox/host/errors.hpp"
#include "sandbox/host/removed_members.hpp"
#include "sandbox/host/trace.hpp"

namespace {

using nlohmann::ordered_json;

// The tests below look game members up by name, as a plugin does, and compare the answers with the
// sandbox objects behind them. This fixture fills the session's world with one player and three
// actors whose teams and baby state differ, so that a lookup answered from the wrong object shows.
// Changes go in through the sandbox's own types and must come out through GetAddress, GetBitField,
// ReadField and Call. Later tests take members away and check the answer for a missing one, the
// table of misses, the trace events and the aborts on wrong objects.
class GameMembers : public ::testing::Test {
 protected:
  // The flag goes on to the session; TracedGameMembers passes true to get lookup and call events.
  explicit GameMembers(bool trace = false) : session(trace) {
    // The world hands back references and the fixture keeps their addresses, so it owns none of
    // these objects and deletes none.
    sandbox::World& world = session->GetWorld();
    alice = &world.AddPlayer("alice", {.id = 42, .team = 7});
    pup = &world.AddCreature("pup", {.team = 7, .baby = true});
    grown = &world.AddCreature("grown", {.team = 3, .baby = false});
    rock = &world.AddActor("rock", 5);
  }

  // Declared before the pointers because they point into its world; they are good only as long as
  // the session lives.
  FakePluginHost session;
  sandbox::Player* alice;
  sandbox::Creature* pup;
  sandbox::Creature* grown;
  sandbox::PlainActor* rock;
};

// Reads the bit through the raw descriptor rather than the plugin's reader, to show that the
// sandbox's flags word can expose a wrong reader: the bits on both sides of the baby bit are set
// even for the adult.
TEST_F(GameMembers, BabyBitIsOneBitAmongOthersThatAreSet) {
  const BitField baby = GetBitField(pup, cradlebond::game::kIsBabyBitField.name);
  const BitField adult = GetBitField(grown, cradlebond::game::kIsBabyBitField.name);
  EXPECT_EQ(BitFieldValue(baby), 1U);
  EXPECT_EQ(BitFieldValue(adult), 0U);
  // The offset is the absolute address of the flags word, not a distance from the start of the
  // object.
  EXPECT_EQ(baby.offset, reinterpret_cast<std::uintptr_t>(&pup->flags));
  EXPECT_EQ(baby.num_bits, 1U);

  // A reader one bit off in either direction, or ignoring the width, would call the adult a baby.
  for (const unsigned long off_by_one : {adult.bit_position - 1, adult.bit_position + 1}) {
    // A copy, so that each round moves the position by one from the true place and not from the
    // last wrong one.
    BitField wrong = adult;
    wrong.bit_position = off_by_one;
    EXPECT_EQ(BitFieldValue(wrong), 1U) << "position " << off_by_one;
  }
  // With a width of two the read takes in a neighbouring bit that is set, so the adult's value is
  // no longer 0 although its baby bit is.
  BitField wide = adult;
  wide.num_bits = 2;
  EXPECT_NE(BitFieldValue(wide), 0U);
}

// Works on the adult, whose baby bit starts clear, so that setting it is a real change; a setter
// that wrote the whole word would lose the neighbouring bits.
TEST_F(GameMembers, SettingBabyChangesOnlyItsBit) {
  const std::uint32_t before = grown->flags;
  grown->SetBaby(true);
  EXPECT_TRUE(cradlebond::game::BitFieldIsSet<cradlebond::game::kIsBabyBitField>(grown));
  // XOR leaves just the bits that differ between the two words, so the result must be a single 1
  // at the described position.
  EXPECT_EQ(grown->flags ^ before,
            1U << GetBitField(grown, cradlebond::game::kIsBabyBitField.name).bit_position);
  grown->SetBaby(false);
  EXPECT_EQ(grown->flags, before);
}

// The team is read by one field name from a controller, two creatures and a plain actor, so the
// lookup has to find the right place in each kind of object.
TEST_F(GameMembers, FieldsHoldTheWorldsValues) {
  using cradlebond::game::ReadField;
  AShooterPlayerController* controller = &alice->Controller();
  EXPECT_EQ(ReadField<cradlebond::game::kTargetingTeamField>(controller), 7);
  EXPECT_EQ(ReadField<cradlebond::game::kTargetingTeamField>(pup), 7);
  EXPECT_EQ(ReadField<cradlebond::game::kTargetingTeamField>(grown), 3);
  EXPECT_EQ(ReadField<cradlebond::game::kTargetingTeamField>(rock), 5);
  EXPECT_NE(ReadField<cradlebond::game::kPlayerStateField>(controller), nullptr);

  // These two go through setters, and the fields read from the controller must follow them at
  // once.
  alice->SetTeam(9);
  alice->SetHasState(false);
  EXPECT_EQ(ReadField<cradlebond::game::kTargetingTeamField>(controller), 9);
  EXPECT_EQ(ReadField<cradlebond::game::kPlayerStateField>(controller), nullptr);
  // The state has to be back before the next two questions: the host refuses both the Steam ID and
  // the death question for a player without one.
  alice->SetHasState(true);
  EXPECT_EQ(ArkApi::IApiUtils::GetSteamIdFromController(controller), 42U);
  EXPECT_FALSE(ArkApi::IApiUtils::IsPlayerDead(controller));
  // Set after the Steam ID was asked, since the host refuses that question for a dead player.
  alice->dead = true;
  EXPECT_TRUE(ArkApi::IApiUtils::IsPlayerDead(controller));
}

// The plugin asks about a player only past its guards, the player state first, then death; the
// host refuses each question that comes too early, so that a guard moved or dropped shows.
TEST_F(GameMembers, QuestionsTheGuardsShouldHaveStoppedAreRefused) {
  // One question asked in one state of the player, and whether the host must refuse it.
  struct Case {
    const char* call;
    bool has_state;
    bool dead;
    bool refused;
  };
  AShooterPlayerController* controller = &alice->Controller();
  // Results are dropped because only a throw matters here. The last branch takes whatever name is
  // left, so a new call needs a branch of its own.
  const auto ask = [&](const std::string& call) {
    if (call == "IsPlayerDead") {
      ArkApi::IApiUtils::IsPlayerDead(controller);
    } else if (call == "GetSteamIdFromController") {
      ArkApi::IApiUtils::GetSteamIdFromController(controller);
    } else if (call == "GetPlayerCharacter") {
      cradlebond::game::Call<cradlebond::game::kGetPlayerCharacter>(controller);
    } else {
      // Takes the character straight from the player. Going through kGetPlayerCharacter would
      // throw in the same states and hide whether GetAimedActor refuses by itself.
      cradlebond::game::Call<cradlebond::game::kGetAimedActor>(
          &alice->Character(), 6, nullptr, 0.0F, 0.0F, nullptr, nullptr, false, false, false);
    }
  };
  // Without a state each of the four calls is refused. With a state but dead, IsPlayerDead alone
  // is allowed, as it is the question that finds the death out.
  const std::vector<Case> cases{
      {"IsPlayerDead", false, false, true},
      {"IsPlayerDead", true, true, false},
      {"GetSteamIdFromController", false, false, true},
      {"GetSteamIdFromController", true, true, true},
      {"GetSteamIdFromController", true, false, false},
      {"GetPlayerCharacter", false, false, true},
      {"GetPlayerCharacter", true, true, true},
      {"GetPlayerCharacter", true, false, false},
      {"GetAimedActor", false, false, true},
      {"GetAimedActor", true, true, true},
      {"GetAimedActor", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + (c.has_state ? "" : ", no state") +
                 (c.dead ? ", dead" : ""));
    // Both are set for each row because the rows share one player; a value left from the row
    // before would change the outcome.
    alice->SetHasState(c.has_state);
    alice->dead = c.dead;
    if (c.refused) {
      EXPECT_THROW(ask(c.call), sandbox::GuardedCall);
    } else {
      EXPECT_NO_THROW(ask(c.call));
    }
  }
}

// Asks through one character pointer while the aim changes, so the answer must come from the
// player's present aim and not from the moment the character was fetched.
TEST_F(GameMembers, CharacterAimsAtWhatThePlayerAimsAt) {
  AShooterPlayerController* controller = &alice->Controller();
  AShooterCharacter* character =
      cradlebond::game::Call<cradlebond::game::kGetPlayerCharacter>(controller);
  ASSERT_NE(character, nullptr);
  const auto aimed = [&] {
    return cradlebond::game::Call<cradlebond::game::kGetAimedActor>(
        character, 0, nullptr, 0.0F, 0.0F, nullptr, nullptr, false, false, false);
  };
  EXPECT_EQ(aimed(), nullptr);
  alice->aim = pup;
  EXPECT_EQ(aimed(), pup);
  alice->aim = rock;
  EXPECT_EQ(aimed(), rock);

  // A living player with a state but no character gets a null answer, not a refusal, so the caller
  // still has to check the pointer.
  alice->has_character = false;
  EXPECT_EQ(cradlebond::game::Call<cradlebond::game::kGetPlayerCharacter>(controller), nullptr);
}

// The class comes from the game function a plugin would call, and the check must tell a creature
// from a plain actor and from a controller.
TEST_F(GameMembers, OnlyCreaturesAreOfTheCreatureClass) {
  UClass* creature_class = cradlebond::game::Call<cradlebond::game::kDinoStaticClass>();
  EXPECT_TRUE(cradlebond::game::Call<cradlebond::game::kIsA>(pup, creature_class));
  EXPECT_FALSE(cradlebond::game::Call<cradlebond::game::kIsA>(rock, creature_class));
  EXPECT_FALSE(
      cradlebond::game::Call<cradlebond::game::kIsA>(&alice->Controller(), creature_class));
}

TEST_F(GameMembers, ImprintingAndNotificationsBecomeEvents) {
  cradlebond::game::Call<cradlebond::game::kUpdateImprintingQuality>(pup, 0.7F);
  EXPECT_EQ(pup->imprinting_quality, 0.7F);
  // The event must show the float's short decimal form: 0.7F simply widened to double would print
  // as 0.699999988079071.
  EXPECT_EQ(session.Field(sandbox::EventKind::kImprint, "quality")[0].dump(), "0.7");

  // UTF-16 units that test the conversion to UTF-8: a plain letter, U+00E9 (two bytes), a
  // surrogate pair that makes U+1F600 (four bytes), and a lone high surrogate, which must come out
  // as the replacement character EF BF BD.
  FString text = FString::FromUnits(FWideString{u'h', u'\xE9', 0xD83D, 0xDE00, 0xD800});
  cradlebond::game::Call<cradlebond::game::kNotify>(
      &alice->Controller(), &text, FLinearColor{1, 0, 0, 0}, 1.4F, 10.0F, nullptr, nullptr);
  // Comparing the whole dump pins the order of the keys as well as their values. The time is 0.0
  // because nothing has moved the host clock.
  const sandbox::Event event = session->Events().OfKind(sandbox::EventKind::kNotification).at(0);
  EXPECT_EQ(event.dump(), R"({"event":"notification","t":0.0,"player":"alice",)"
                          "\"text\":\"h\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBD\","
                          R"("color":[1.0,0.0,0.0,0.0],"scale":1.4,"time":10.0})");
}

// A game update that renamed members: the plugin's lookups find nothing under the old names and
// get the real host's answers, which are never null; the host's own uses still find them, and a
// member found again works as before.
TEST_F(GameMembers, RemovedMembersGetTheRealHostsAnswersForThePluginOnly) {
  sandbox::RemovedMembers& removed = session->GameMembersRemoved();
  const std::vector<std::string> names = sandbox::GameMemberNames();
  // The exact count makes a member added to or dropped from the sandbox's list show up here.
  EXPECT_EQ(names.size(), 16U);
  for (const std::string& name : names) {
    removed.Remove(name);
  }
  AShooterPlayerController* controller = &alice->Controller();
  // The code base: one address for every function the host does not hold, names of no member
  // included, and none of the sandbox's functions.
  void* const code_base = GetAddress(cradlebond::game::kNoSuchFunction.name);
  EXPECT_NE(code_base, nullptr);
  for (const char* function :
       {"FMemory.Malloc", "FMemory.Free", "UObjectBaseUtility.IsA",
        "APrimalDinoCharacter.UpdateImprintingQuality", "AShooterPlayerController.Teleport"}) {
    EXPECT_EQ(GetAddress(function), code_base) << function;
  }
  // A missing field is answered with the object's own address, as if it lay at offset 0, so a
  // caller that checks for null alone would read the object's first bytes as the field.
  EXPECT_EQ(GetAddress(controller, cradlebond::game::kPlayerStateField.name),
            reinterpret_cast<std::uintptr_t>(controller));
  EXPECT_EQ(GetAddress(pup, cradlebond::game::kTargetingTeamField.name),
            reinterpret_cast<std::uintptr_t>(pup));
  EXPECT_EQ(GetAddress(pup, "AActor.bHidden"), reinterpret_cast<std::uintptr_t>(pup));
  const BitField baby = GetBitField(pup, cradlebond::game::kIsBabyBitField.name);
  EXPECT_EQ(baby.offset, reinterpret_cast<std::uintptr_t>(pup));
  // The zero width is what tells this answer from a real bit field, whose width is 1.
  EXPECT_EQ(baby.num_bits, 0U);

  // What the plugin's lookups make of them, once this library has asked the host's answer.
  cradlebond::game::AskMissingFunctionAnswer();
  EXPECT_THROW(cradlebond::game::Call<cradlebond::game::kDinoStaticClass>(),
               cradlebond::game::MissingMember);
  // FindIfThere reports a missing function with null where Call throws.
  EXPECT_EQ(cradlebond::game::FindIfThere<cradlebond::game::kFree>(), nullptr);
  EXPECT_THROW(
      static_cast<void>(cradlebond::game::ReadField<cradlebond::game::kTargetingTeamField>(pup)),
      cradlebond::game::MissingMember);
  EXPECT_THROW(static_cast<void>(
                   cradlebond::game::ReadField<cradlebond::game::kPlayerStateField>(controller)),
               cradlebond::game::MissingMember);
  EXPECT_THROW(
      static_cast<void>(cradlebond::game::BitFieldIsSet<cradlebond::game::kIsBabyBitField>(pup)),
      cradlebond::game::MissingMember);
  {
    // Within this scope lookups count as the host's own and find the removed members. The braces
    // end it before the plugin's lookups go on.
    const sandbox::UntracedScope host;
    FMemory::Free(FMemory::Malloc(5, 0));
    EXPECT_EQ(cradlebond::game::ReadField<cradlebond::game::kTargetingTeamField>(pup), 7);
  }

  // Restoring one name must leave the others missing: the baby bit reads again while the team is
  // still answered with the object's address.
  removed.Restore(cradlebond::game::kIsBabyBitField.name);
  EXPECT_TRUE(cradlebond::game::BitFieldIsSet<cradlebond::game::kIsBabyBitField>(pup));
  EXPECT_EQ(GetAddress(pup, cradlebond::game::kTargetingTeamField.name),
            reinterpret_cast<std::uintptr_t>(pup));
  // The baby bit was restored above and is in this list too, so restoring a member that is already
  // there must do no harm.
  for (const std::string& name : names) {
    removed.Restore(name);
  }
  EXPECT_EQ(cradlebond::game::ReadField<cradlebond::game::kTargetingTeamField>(pup), 7);
  EXPECT_NE(GetAddress(cradlebond::game::kFree.name), code_base);
  // A name that is no game member is an error rather than a silent no-op, so a misspelt removal
  // cannot pass for a real one.
  EXPECT_THROW(removed.Remove("APrimalDinoCharacter.bIsAdult"), sandbox::Error);
}

// Each miss adds the name to the host's table once, on the thread that looked it up; a name
// found again and taken away again is added again.
TEST_F(GameMembers, AMissAddsTheNameOnceWithItsThread) {
  sandbox::RemovedMembers& removed = session->GameMembersRemoved();
  removed.Remove(cradlebond::game::kFree.name);
  removed.Remove(cradlebond::game::kIsBabyBitField.name);
  static_cast<void>(GetAddress(cradlebond::game::kFree.name));
  // The second miss of the same name comes from another thread and must add nothing; an entry made
  // by it would fail the thread check below.
  std::thread([] { static_cast<void>(GetAddress(cradlebond::game::kFree.name)); }).join();
  std::thread::id other;
  std::thread([&] {
    // Written inside the thread and read after the join, which makes the value visible here.
    other = std::this_thread::get_id();
    static_cast<void>(GetBitField(pup, cradlebond::game::kIsBabyBitField.name));
  }).join();
  // Restoring and removing again makes the name new to the table, so the next lookup adds a second
  // entry for it.
  removed.Restore(cradlebond::game::kFree.name);
  removed.Remove(cradlebond::game::kFree.name);
  static_cast<void>(GetAddress(cradlebond::game::kFree.name));
  // This member is present, and a lookup that finds its member adds nothing.
  static_cast<void>(GetAddress(cradlebond::game::kMalloc.name));

  std::vector<std::string> inserted;
  for (const sandbox::MemberInsert& insert : removed.Inserts()) {
    inserted.push_back(insert.name);
    // No plugin is loaded in this test, so none of the misses can belong to a start.
    EXPECT_FALSE(insert.in_start) << insert.name;
    EXPECT_EQ(insert.thread, insert.name == cradlebond::game::kIsBabyBitField.name
                                 ? other
                                 : std::this_thread::get_id())
        << insert.name;
  }
  // Five lookups leave three entries, in the order of the misses: the repeated miss and the
  // successful lookup are absent.
  EXPECT_EQ(inserted, (std::vector<std::string>{"FMemory.Free", "APrimalDinoCharacter.bIsBaby",
                                                "FMemory.Free"}));
}

// Where a miss is the plugin's fault: a name missing when its start began must be asked there,
// on the loading thread; a miss after the start, on any thread, would be a race in the real
// host. A name taken away after the start began is the script's doing and only recorded.
TEST(MemberInsertsDeathTest, OnlyTheStartMayAddANameThatWasMissingWhenItBegan) {
  // In this style the child process runs the test binary afresh instead of going on from a fork,
  // which matters where threads are involved.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string name = cradlebond::game::kFree.name;
  // The moments differ by how far the calls StartBegins, StartEnds and LoadEnds have got when the
  // miss comes; kAfterStart lies between the last two.
  enum class When { kNoLoad, kInStart, kInStartOnAnotherThread, kAfterStart, kAfterTheLoad };
  struct Case {
    const char* what;
    When when;
    bool removed_in_load;
    bool fault;
  };
  const std::vector<Case> cases{
      {"no load", When::kNoLoad, false, false},
      {"in the start", When::kInStart, false, false},
      {"in the start on another thread", When::kInStartOnAnotherThread, false, true},
      {"after the start", When::kAfterStart, false, true},
      {"after the start, taken away in the load", When::kAfterStart, true, false},
      {"after the load", When::kAfterTheLoad, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each run builds its own table and walks it through the load in order, so no case sees the
    // entries of another.
    const auto run = [&] {
      sandbox::RemovedMembers table;
      // Removing before StartBegins makes the name one that was missing when the start began; the
      // removal after it stands for a script's doing.
      if (!c.removed_in_load) {
        table.Remove(name);
      }
      if (c.when != When::kNoLoad) {
        table.StartBegins();
      }
      if (c.removed_in_load) {
        table.Remove(name);
      }
      if (c.when == When::kAfterStart || c.when == When::kAfterTheLoad) {
        table.StartEnds();
      }
      if (c.when == When::kAfterTheLoad) {
        table.LoadEnds();
      }
      if (c.when == When::kInStartOnAnotherThread) {
        // Joined at once, so that the miss is finished before the entries are read.
        std::thread([&] { table.Missed(name); }).join();
      } else {
        table.Missed(name);
      }
      return table.Inserts();
    };
    if (c.fault) {
      // The run dies in the child process, and its message has to name the member that was missed.
      EXPECT_DEATH(run(), "plugin bug: .*FMemory.Free.*which the host does not hold");
    } else {
      const std::vector<sandbox::MemberInsert> inserts = run();
      ASSERT_EQ(inserts.size(), 1U);
      // Of the cases that survive, just the miss between StartBegins and StartEnds is marked as
      // part of the start.
      EXPECT_EQ(inserts[0].in_start, c.when == When::kInStart);
    }
  }
}

class TracedGameMembers : public GameMembers {
 protected:
  TracedGameMembers() : GameMembers(true) {}
};

// The field read gives a lookup but no call, the other three uses give both, and the pair inside
// the untraced scope gives neither: four lookups and three calls.
TEST_F(TracedGameMembers, LookupsAndCallsAreEventsExceptTheHostsOwn) {
  static_cast<void>(cradlebond::game::ReadField<cradlebond::game::kTargetingTeamField>(pup));
  cradlebond::game::Call<cradlebond::game::kUpdateImprintingQuality>(pup, 0.25F);
  void* block = FMemory::Malloc(3, 0);
  {
    const sandbox::UntracedScope host;
    FMemory::Free(FMemory::Malloc(5, 0));
  }
  FMemory::Free(block);

  EXPECT_EQ(session.Field(sandbox::EventKind::kLookup, "name"),
            (std::vector<ordered_json>{"AActor.TargetingTeam",
                                       "APrimalDinoCharacter.UpdateImprintingQuality",
                                       "FMemory.Malloc", "FMemory.Free"}));
  const std::vector<sandbox::Event> calls = session->Events().OfKind(sandbox::EventKind::kCall);
  ASSERT_EQ(calls.size(), 3U);
  EXPECT_EQ(calls[0]["object"], "pup");
  // 0.25 is exact in binary, so its printed form does not depend on rounding.
  EXPECT_EQ(calls[0]["args"].dump(), "[0.25]");
  EXPECT_EQ(calls[1]["args"], (ordered_json{3, 0}));
  // The trace gives the block a name in place of its address, which would differ from run to run.
  // The same name in the arguments of Free ties the two calls together.
  const ordered_json block_name = calls[1]["result"];
  EXPECT_EQ(block_name.get<std::string>().rfind("block#", 0), 0U);
  EXPECT_EQ(calls[2]["args"], ordered_json::array({block_name}));
}

using GameMembersDeathTest = GameMembers;

// Each wrong use must abort with a message that names the object or says what is wrong with the
// pointer, rather than read memory that is not there.
TEST_F(GameMembersDeathTest, UnknownObjectsAndWrongMembersAbort) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A valid address that belongs to no object of the world, so the host has to know its objects
  // and cannot go by null alone.
  int not_an_object = 0;
  EXPECT_DEATH(GetAddress(&not_an_object, cradlebond::game::kTargetingTeamField.name),
               "no live game object");
  EXPECT_DEATH(GetAddress(nullptr, cradlebond::game::kTargetingTeamField.name), "a null object");
  EXPECT_DEATH(
      GetBitField(static_cast<const void*>(nullptr), cradlebond::game::kIsBabyBitField.name),
      "a null object");
  EXPECT_DEATH(GetAddress(pup, cradlebond::game::kPlayerStateField.name),
               "pup, which has no such member");
  EXPECT_DEATH(GetBitField(rock, cradlebond::game::kIsBabyBitField.name),
               "rock, which has no such member");
  // The casts claim that the rock is a creature so that the call compiles; the host must judge by
  // the object itself and not by the pointer's type.
  EXPECT_DEATH(cradlebond::game::Call<cradlebond::game::kUpdateImprintingQuality>(
                   static_cast<APrimalDinoCharacter*>(static_cast<AActor*>(rock)), 1.0F),
               "rock, which is not a creature");
}

// The host's answer for a function it does not hold is a real address, and a call through it
// fails at once, as it crashes a server.
TEST_F(GameMembersDeathTest, ACallOfAMissingFunctionFaults) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  session->GameMembersRemoved().Remove(cradlebond::game::kDinoStaticClass.name);
  // Turns the answer into a function pointer by hand, because Call may throw MissingMember before
  // anything is called.
  auto* missing =
      reinterpret_cast<cradlebond::game::SignatureOf<cradlebond::game::kDinoStaticClass>*>(
          GetAddress(cradlebond::game::kDinoStaticClass.name));
  // The address is not null, so a null check does not notice the missing function.
  ASSERT_NE(missing, nullptr);
  EXPECT_DEATH(missing(), "");
}

}  // namespace
