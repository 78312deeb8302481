// What the plugin asks of the game and the permissions plugin, in order and with every
// argument, for each way a command ends and for the refresh: the lookups by name, the calls with
// their arguments (the aim's channel, the allocator's alignment, the notice's colour, scale,
// time, icon and sound) and which block goes back first. The host refuses what a guard should
// have stopped, so a row ends where the plugin must stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "line_diff.hpp"
#include "real_plugin_host.hpp"
#include "tribe_world.hpp"

namespace {

constexpr std::int64_t kSeconds = 1'000'000;
constexpr std::uint64_t kPlayerId = 77;

using Lines = std::vector<std::string>;

Lines operator+(Lines first, const Lines& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

struct TraceRow {
  const char* name;
  sandbox::PlayerSetup player{.id = kPlayerId, .team = 1};
  bool admin = false;  // the player is in "Admins" from the first refresh on
  bool require_group = false;
  const char* group = "Breeders";    // the configured AllowedGroup
  const char* target = "pup";        // "" aims at nothing
  const char* message = "/imprint";  // null: the row is the first refresh instead of a command
  Lines trace;                       // each lookup, call or answer of the permissions plugin
};

// Blocks by the order in which the row first names them, so that a row does not depend on
// what the process allocated before it.
class BlockNames {
 public:
  std::string Rename(const std::string& text) {
    static const std::regex block(R"(block#\d+)");
    std::string renamed;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), block), end; it != end; ++it) {
      renamed.append(last, (*it)[0].first);
      auto [entry, added] = names_.try_emplace(it->str(), "b" + std::to_string(names_.size() + 1));
      renamed += entry->second;
      last = (*it)[0].second;
    }
    renamed.append(last, text.cend());
    return renamed;
  }

 private:
  std::map<std::string, std::string> names_;
};

// The allocator's lookups come before every block and tell nothing of their own; its calls do.
std::string TraceLine(const sandbox::Event& event, BlockNames& blocks) {
  const std::string kind = event["event"];
  std::string line;
  if (kind == "lookup" || kind == "call") {
    const std::string name = event["name"];
    if (kind == "lookup" && name.rfind("FMemory.", 0) == 0) {
      return "";
    }
    line = kind + " " + name;
    if (event.contains("object")) {
      line += (kind == "lookup" ? " of " : " on ") + event["object"].dump();
    }
    if (kind == "call") {
      line += " " + event["args"].dump();
    }
    if (event.contains("result")) {
      line += " -> " + event["result"].dump();
    }
  } else if (kind == "permissions") {
    line = "permissions " + event["group"].dump() + " " +
           (event.contains("members") ? event["members"].dump() : event["error"].dump());
  } else if (kind == "callback-error" || kind == "task-error") {
    line = kind + " " + event["error"].dump();
  }
  return blocks.Rename(line);
}

std::string TraceSince(const std::vector<sandbox::Event>& events, std::size_t first) {
  BlockNames blocks;
  std::string trace;
  for (std::size_t i = first; i < events.size(); ++i) {
    if (const std::string line = TraceLine(events[i], blocks); !line.empty()) {
      trace += line + "\n";
    }
  }
  return trace;
}

class CallTrace : public ::testing::TestWithParam<TraceRow> {};

TEST_P(CallTrace, IsExactlyTheRowsLookupsCallsAndAnswers) {
  const TraceRow& row = GetParam();
  RealPluginHost session(/*trace=*/true);
  session.Configure({.require_group = row.require_group, .group = row.group});
  sandbox::World& world = session->GetWorld();
  test_support::AddTribeWorld(world);
  world.AddActor("rock", 1);
  world.AddPlayer("alice", row.player);
  if (*row.target != '\0') {
    session->PlayerNamed("alice").aim = &session->TargetNamed(row.target);
  }
  session->Groups().Add("Admins", row.admin ? std::vector<std::uint64_t>{kPlayerId, 5}
                                            : std::vector<std::uint64_t>{5});
  session->Groups().Add("Breeders", {kPlayerId});
  ASSERT_TRUE(session.Load());

  std::size_t first = session->Events().Size();
  // The start schedules a task after 30 s, which hands the host the refresh: it runs at once.
  session->Wait(30 * kSeconds);
  if (row.message != nullptr) {
    first = session->Events().Size();
    session->Command("alice", row.message);
  }
  std::string expected;
  for (const std::string& line : row.trace) {
    expected += line + "\n";
  }
  EXPECT_PRED_FORMAT2(test_support::SameLines, expected,
                      TraceSince(session->Events().All(), first));
}

// A command's own blocks: the first piece "/imprint" (28 units) and the array that holds it
// (4 pieces), given back after the answer's text.
const Lines kCommandBlocks{R"(call FMemory.Malloc [56,0] -> "b1")",
                           R"(call FMemory.Malloc [64,0] -> "b2")"};
const Lines kCommandEnd{R"(call FMemory.Free ["b1"])", R"(call FMemory.Free ["b2"])"};
const Lines kPlayerState{R"(lookup AController.PlayerState of "alice")"};
const char* const kRed = "[1.0,0.0,0.0,0.0]";
const char* const kGreen = "[0.0,1.0,0.0,0.0]";

// Past the guards: the player's team, character and aim.
Lines AimsAt() {
  return kPlayerState + Lines{
                            R"(lookup AActor.TargetingTeam of "alice")",
                            "lookup AShooterPlayerController.GetPlayerCharacter",
                            R"(call AShooterPlayerController.GetPlayerCharacter on "alice" [])",
                            "lookup APrimalCharacter.GetAimedActor",
                            R"(call APrimalCharacter.GetAimedActor on "alice.character" )"
                            "[6,null,0.0,0.0,null,null,false,false,false]",
                        };
}

Lines IsCreature(const std::string& target) {
  return {"lookup APrimalDinoCharacter.GetPrivateStaticClass",
          "call APrimalDinoCharacter.GetPrivateStaticClass []", "lookup UObjectBaseUtility.IsA",
          "call UObjectBaseUtility.IsA on \"" + target + R"(" ["APrimalDinoCharacter class"])"};
}

Lines Reads(const std::string& target, const std::string& member) {
  return {"lookup " + member + " of \"" + target + "\""};
}

Lines Imprints(const std::string& target) {
  return {"lookup APrimalDinoCharacter.UpdateImprintingQuality",
          "call APrimalDinoCharacter.UpdateImprintingQuality on \"" + target + "\" [1.0]"};
}

// The answer's text in a block of its own, with no icon and no sound.
Lines Notice(int bytes, const std::string& text, const std::string& colour,
             const std::string& block = "b3") {
  return {"call FMemory.Malloc [" + std::to_string(bytes) + ",0] -> \"" + block + "\"",
          "lookup AShooterPlayerController.ClientServerSOTFNotificationCustom",
          "call AShooterPlayerController.ClientServerSOTFNotificationCustom on \"alice\" [\"" +
              text + "\"," + colour + ",1.4,10.0,null,null]",
          "call FMemory.Free [\"" + block + "\"]"};
}

const char* const kTeam = "AActor.TargetingTeam";
const char* const kBaby = "APrimalDinoCharacter.bIsBaby";

INSTANTIATE_TEST_SUITE_P(
    EveryPath, CallTrace,
    ::testing::Values(
        TraceRow{.name = "imprinted",
                 .trace = kCommandBlocks + AimsAt() + IsCreature("pup") + Reads("pup", kTeam) +
                          Reads("pup", kBaby) + Imprints("pup") +
                          Notice(86, "Dino Max Imprinted!", kGreen) + kCommandEnd},
        // The tribe and age are read before the admin list is asked.
        TraceRow{.name = "admin_imprints_a_strangers_adult",
                 .admin = true,
                 .require_group = true,
                 .target = "stranger",
                 .trace = kCommandBlocks + AimsAt() + IsCreature("stranger") +
                          Reads("stranger", kTeam) + Reads("stranger", kBaby) +
                          Imprints("stranger") + Notice(86, "Dino Max Imprinted!", kGreen) +
                          kCommandEnd},
        TraceRow{.name = "other_word",
                 .message = "/IMPRINT",
                 .trace = kCommandBlocks + Notice(92, "Invalid chat command!", kRed) + kCommandEnd},
        TraceRow{.name = "no_word",
                 .message = "   ",
                 .trace = Notice(92, "Invalid chat command!", kRed, "b1")},
        TraceRow{
            .name = "aims_at_nothing",
            .target = "",
            .trace = kCommandBlocks + AimsAt() + Notice(76, "Invalid target!", kRed) + kCommandEnd},
        TraceRow{.name = "aims_at_an_actor",
                 .target = "rock",
                 .trace = kCommandBlocks + AimsAt() + IsCreature("rock") +
                          Notice(76, "Invalid target!", kRed) + kCommandEnd},
        TraceRow{.name = "other_tribe",
                 .target = "stranger",
                 .trace = kCommandBlocks + AimsAt() + IsCreature("stranger") +
                          Reads("stranger", kTeam) +
                          Notice(106, "Dino is not in your tribe!", kRed) + kCommandEnd},
        TraceRow{.name = "not_in_the_group",
                 .require_group = true,
                 .group = "Tamers",
                 .trace = kCommandBlocks + AimsAt() + IsCreature("pup") + Reads("pup", kTeam) +
                          Notice(106, "Dino is not in your tribe!", kRed) + kCommandEnd},
        TraceRow{.name = "adult",
                 .target = "grown",
                 .trace = kCommandBlocks + AimsAt() + IsCreature("grown") + Reads("grown", kTeam) +
                          Reads("grown", kBaby) + Notice(86, "Dino is not a baby!", kRed) +
                          kCommandEnd},
        TraceRow{.name = "dead",
                 .player = {.id = kPlayerId, .team = 1, .dead = true},
                 .trace = kCommandBlocks + kPlayerState + kCommandEnd},
        TraceRow{.name = "no_player_state",
                 .player = {.id = kPlayerId, .team = 1, .has_state = false},
                 .trace = kCommandBlocks + kPlayerState + kCommandEnd},
        // The answers' blocks are the permissions plugin's (b3, b6), each given back before the
        // name it answered; the configured group goes as a copy of its own (b4).
        TraceRow{.name = "refresh",
                 .admin = true,
                 .require_group = true,
                 .message = nullptr,
                 .trace = {R"(call FMemory.Malloc [50,0] -> "b1")", R"(permissions "Admins" 2)",
                           R"(call FMemory.Malloc [16,0] -> "b2")", R"(call FMemory.Free ["b3"])",
                           R"(call FMemory.Free ["b1"])", R"(call FMemory.Malloc [18,0] -> "b4")",
                           R"(permissions "Breeders" 1)", R"(call FMemory.Malloc [8,0] -> "b5")",
                           R"(call FMemory.Free ["b6"])", R"(call FMemory.Free ["b4"])"}},
        // An empty group is asked for too, under a name without storage.
        TraceRow{.name = "refresh_of_an_empty_group",
                 .group = "",
                 .message = nullptr,
                 .trace = {R"(call FMemory.Malloc [50,0] -> "b1")", R"(permissions "Admins" 1)",
                           R"(call FMemory.Malloc [8,0] -> "b2")", R"(call FMemory.Free ["b3"])",
                           R"(call FMemory.Free ["b1"])", R"(permissions "" 0)"}}),
    test_support::NameField());

}  // namespace
