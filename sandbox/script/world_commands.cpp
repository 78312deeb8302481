// player, dino, actor, set, aim, game, group, permissions.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/common/nearest_word.hpp"
#include "sandbox/common/script_error.hpp"
#include "sandbox/script/command_context.hpp"
#include "sandbox/script/script_values.hpp"

namespace sandbox::script {
namespace {

// One KEY=VALUE word of a command that makes or changes an entity.
struct Assignment {
  // What stands before the first equals sign; empty for a word such as =5, which the command then
  // refuses as an unknown setting.
  std::string key;
  // Everything after the first equals sign, still as text. The command that knows the key parses
  // it, so an empty value gets this far.
  std::string value;
};

// KEY=VALUE; `usage` says what the command takes instead.
Assignment SplitAssignment(const Word& word, const std::string& usage) {
  // Only the first equals sign splits, so a value may hold more of them: tamed=a=b gives the key
  // tamed and the value a=b.
  const std::size_t equals = word.text.find('=');
  // A word in quotes is refused even when it holds an equals sign: settings are written bare.
  if (word.quoted || equals == std::string::npos) {
    throw ScriptError("\"" + word.text + "\" is not KEY=VALUE; " + usage);
  }
  return {word.text.substr(0, equals), word.text.substr(equals + 1)};
}

// What a person at the prompt is told of what a command made or changed.
std::string PlayerSummary(const Player& player) {
  std::string text =
      fmt::format("player {}: id {}, team {}", player.Name(), player.id, player.Team());
  // Life is always stated, while a missing player state or character is added only when it is
  // missing. A usual player reads "player alice: id 5, team 1, alive".
  text += player.dead ? ", dead" : ", alive";
  if (!player.HasState()) {
    text += ", no player state";
  }
  if (!player.has_character) {
    text += ", no character";
  }
  return text;
}

// Used both when a creature is made and when a player aims at it, so the two messages describe it
// in the same words.
std::string CreatureSummary(const Creature& creature) {
  return fmt::format("creature {}: team {}, {}, imprinting quality {}", creature.name,
                     creature.targeting_team, creature.IsBaby() ? "baby" : "adult",
                     creature.imprinting_quality);
}

// Both usage texts end up inside error messages, after a semicolon or before a hint, which is why
// they start in lower case and have no full stop.
constexpr const char* kPlayerUsage = "a player takes id=N, team=N, dead, no-state and no-character";
constexpr const char* kCreatureUsage = "a creature takes team=N and baby or adult";

// Collects the whole line into a setup and adds the player only at the end, so a bad word anywhere
// leaves the world without a half-described player. Settings may come in any order, and a later
// one replaces an earlier one: team=2 team=3 gives team 3.
void PlayerCommand(CommandContext& context) {
  const std::string name = context.Require("player name").text;
  PlayerSetup setup;
  while (std::optional<Word> word = context.Cursor().Next()) {
    if (word->text == "dead") {
      setup.dead = true;
    } else if (word->text == "no-state") {
      setup.has_state = false;
    } else if (word->text == "no-character") {
      setup.has_character = false;
    } else if (word->text.find('=') == std::string::npos) {
      // Reached by bare words that are none of the three flags, so the hint offers only those; a
      // misspelled key with a value gets its hint from id and team further down.
      throw ScriptError("\"" + word->text + "\" is not a word a player takes; " + kPlayerUsage +
                        DidYouMean(word->text, {"dead", "no-state", "no-character"}));
    } else {
      const Assignment assignment = SplitAssignment(*word, kPlayerUsage);
      if (assignment.key == "id") {
        setup.id = ParseUnsigned64(assignment.value, "a player id");
      } else if (assignment.key == "team") {
        setup.team = ParseInt32(assignment.value, "a team");
      } else if (assignment.key == "dead" || assignment.key == "no-state" ||
                 assignment.key == "no-character") {
        // The flag is written differently in the two commands: player takes the bare word, set
        // takes KEY=VALUE, and for two of them the sense turns round. no-state, for one, becomes
        // state=false. The message shows both forms.
        const char* later = assignment.key == "dead"       ? "dead=true"
                            : assignment.key == "no-state" ? "state=false"
                                                           : "character=false";
        throw ScriptError("write " + assignment.key + " without a value, as in player " + name +
                          " " + assignment.key + " (set changes it later: set " + name + " " +
                          later + ")");
      } else {
        throw ScriptError("a player has no setting " + assignment.key + "; " + kPlayerUsage +
                          DidYouMean(assignment.key, {"id", "team"}));
      }
    }
  }
  // The setup is complete here; fields the line did not name keep PlayerSetup's defaults.
  Player& player = context.GetSession().GetWorld().AddPlayer(name, setup);
  context.Tell(PlayerSummary(player) + ", aiming at nothing");
}

// Works like PlayerCommand: the words fill a setup, and the creature is added only after the last
// of them was accepted.
void DinoCommand(CommandContext& context) {
  const std::string name = context.Require("creature name").text;
  CreatureSetup setup;
  while (std::optional<Word> word = context.Cursor().Next()) {
    if (word->text == "baby" || word->text == "adult") {
      // One flag serves both words, so the last one counts: baby adult makes an adult.
      setup.baby = word->text == "baby";
      continue;
    }
    if (word->text.find('=') == std::string::npos) {
      throw ScriptError("a creature is baby or adult, not " + word->text + "; " + kCreatureUsage +
                        DidYouMean(word->text, {"baby", "adult"}));
    }
    const Assignment assignment = SplitAssignment(*word, kCreatureUsage);
    // Caught before the general check on the key, so that baby=true, which set does accept, is
    // answered with the form that dino wants.
    if (assignment.key == "baby" || assignment.key == "adult") {
      throw ScriptError("write baby or adult without a value, as in dino " + name + " baby");
    }
    if (assignment.key != "team") {
      throw ScriptError("a creature has no setting " + assignment.key + "; " + kCreatureUsage +
                        DidYouMean(assignment.key, {"team"}));
    }
    setup.team = ParseInt32(assignment.value, "a team");
  }
  const Creature& creature = context.GetSession().GetWorld().AddCreature(name, setup);
  context.Tell(CreatureSummary(creature));
}

void ActorCommand(CommandContext& context) {
  const std::string name = context.Require("actor name").text;
  // The default is kept here, not in a setup type; the help text's [team=N] does not state the
  // number.
  std::int32_t team = 1;
  while (std::optional<Word> word = context.Cursor().Next()) {
    // An actor has no bare flags, so every further word goes straight to SplitAssignment, which
    // refuses one without an equals sign.
    const Assignment assignment = SplitAssignment(*word, "an actor takes team=N");
    if (assignment.key != "team") {
      throw ScriptError("an actor has no setting " + assignment.key + "; it takes team=N");
    }
    team = ParseInt32(assignment.value, "a team");
  }
  context.GetSession().GetWorld().AddActor(name, team);
}

// "true or false: dead=true or dead=false"
std::string TrueOrFalse(const std::string& key) {
  return "true or false: " + key + "=true or " + key + "=false";
}

// Applies one setting to a player that already exists. The keys differ from the player command's
// words: dead, state and character take true or false here, so each can be switched back as well.
void SetPlayer(Player& player, const Assignment& assignment) {
  if (assignment.key == "id") {
    player.id = ParseUnsigned64(assignment.value, "a player id");
  } else if (assignment.key == "team") {
    player.SetTeam(ParseInt32(assignment.value, "a team"));
  } else if (assignment.key == "dead") {
    player.dead = ParseBool(assignment.value, TrueOrFalse(assignment.key));
  } else if (assignment.key == "state") {
    player.SetHasState(ParseBool(assignment.value, TrueOrFalse(assignment.key)));
  } else if (assignment.key == "character") {
    player.has_character = ParseBool(assignment.value, TrueOrFalse(assignment.key));
  } else {
    throw ScriptError("a player has no setting " + assignment.key +
                      "; set takes id=N, team=N, dead=, state= and character= (true or false)" +
                      DidYouMean(assignment.key, {"id", "team", "dead", "state", "character"}));
  }
}

// Growth is one setting here: baby=false makes an adult, and there is no key adult. The value of
// tamed is taken as it stands, without parsing.
void SetCreature(Creature& creature, const Assignment& assignment) {
  if (assignment.key == "team") {
    creature.targeting_team = ParseInt32(assignment.value, "a team");
  } else if (assignment.key == "baby") {
    creature.SetBaby(ParseBool(assignment.value, TrueOrFalse(assignment.key)));
  } else if (assignment.key == "quality") {
    creature.imprinting_quality = ParseFloat(assignment.value, "a quality");
  } else if (assignment.key == "tamed") {
    creature.tamed_name.Set(assignment.value);
  } else {
    throw ScriptError("a creature has no setting " + assignment.key +
                      "; set takes team=N, baby=true or false, quality=VALUE and tamed=NAME" +
                      DidYouMean(assignment.key, {"team", "baby", "quality", "tamed"}));
  }
}

// The KEY=VALUE that a bare word at `set` most likely meant.
std::string SetUsage(const std::string& word) {
  // Covers the words that player and dino take bare, and their opposites, so a habit from those
  // commands is answered with the exact form: no-character suggests character=false.
  static const std::vector<std::pair<std::string, std::string>> meant = {
      {"dead", "dead=true"},       {"alive", "dead=false"},
      {"no-state", "state=false"}, {"no-character", "character=false"},
      {"state", "state=true"},     {"character", "character=true"},
      {"baby", "baby=true"},       {"adult", "baby=false"}};
  for (const auto& [bare, assignment] : meant) {
    if (word == bare) {
      return "set takes KEY=VALUE: did you mean " + assignment + "?";
    }
  }
  return "set takes KEY=VALUE, such as team=2 or dead=true";
}

// Actors carry a team and nothing else that can be set.
void SetActor(PlainActor& actor, const Assignment& assignment) {
  if (assignment.key != "team") {
    throw ScriptError("an actor has no setting " + assignment.key);
  }
  actor.targeting_team = ParseInt32(assignment.value, "a team");
}

// Works in two passes. The first splits every word, so a word that is not KEY=VALUE stops the
// command before anything has changed. The second parses and applies the values one by one, so in
// team=2 dead=maybe the team is already set when the value of dead is refused.
void SetCommand(CommandContext& context) {
  const std::string name = context.Require("name").text;
  World& world = context.GetSession().GetWorld();
  // Also what the second pass relies on: a name that is neither a player's nor a creature's is
  // then taken to be an actor's.
  if (!world.HasName(name)) {
    throw ScriptError("nothing is named " + name);
  }
  std::vector<Assignment> assignments;
  while (std::optional<Word> word = context.Cursor().Next()) {
    // The usage text is built for each word, good ones too, and is used only if the split fails.
    assignments.push_back(SplitAssignment(*word, SetUsage(word->text)));
  }
  if (assignments.empty()) {
    throw ScriptError("missing KEY=VALUE");
  }
  for (const Assignment& assignment : assignments) {
    if (Player* player = world.FindPlayer(name)) {
      SetPlayer(*player, assignment);
    } else if (Creature* creature = world.FindCreature(name)) {
      SetCreature(*creature, assignment);
    } else {
      // Dereferenced without a check, on the strength of HasName above. A further kind of entity
      // would need a branch of its own before this one.
      SetActor(*world.FindActor(name), assignment);
    }
  }
}

void AimCommand(CommandContext& context) {
  Player& player = context.GetSession().PlayerNamed(context.Require("player name").text);
  const Word target = context.Require("target");
  context.RequireNoMoreWords();
  // Only the bare word is the keyword; in quotes, "nothing" is looked up as a name like any other.
  if (!target.quoted && target.text == "nothing") {
    player.aim = nullptr;
    context.Tell(player.Name() + " aims at nothing");
    return;
  }
  // The player keeps a plain pointer to the target, so the target has to stay at its address for
  // as long as it is aimed at.
  player.aim = &context.GetSession().TargetNamed(target.text);
  World& world = context.GetSession().GetWorld();
  // The aim is already set; these lookups by the same name only choose the wording, since a
  // creature has more to tell than a plain actor.
  if (const Creature* creature = world.FindCreature(target.text)) {
    context.Tell(player.Name() + " aims at " + CreatureSummary(*creature));
  } else if (const PlainActor* actor = world.FindActor(target.text)) {
    context.Tell(fmt::format("{} aims at actor {}: team {}, not a creature", player.Name(),
                             actor->name, actor->targeting_team));
  }
}

void GameCommand(CommandContext& context) {
  const std::string action = context.Require("remove or restore").text;
  if (action != "remove" && action != "restore") {
    throw ScriptError("game takes remove or restore, not " + action);
  }
  const std::string name = context.Require("game member name").text;
  context.RequireNoMoreWords();
  const std::vector<std::string> names = GameMemberNames();
  // Checked against the known names for restore as well as remove, so a misspelled member is an
  // error and not a line without effect.
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    throw ScriptError("no game member is named " + name + DidYouMean(name, names));
  }
  if (action == "remove") {
    context.GetSession().GameMembersRemoved().Remove(name);
  } else {
    context.GetSession().GameMembersRemoved().Restore(name);
  }
}

// A group holds ids, as the permissions plugin does; a player's name in their place is answered
// with that player's id.
std::uint64_t RequireId(CommandContext& context, const std::string& word) {
  // Looked up as a name before it is read as a number, so a word that is some player's name is
  // refused even if it consists of digits. With alice at id 5, "group admins add alice" throws and
  // the message gives 5 to write in its place.
  if (const Player* player = context.GetSession().GetWorld().FindPlayer(word)) {
    throw ScriptError(
        fmt::format("a group holds player ids, not names: {}'s id is {} (write "
                    "that, or give the player an id of your own with id=N)",
                    word, player->id));
  }
  return ParseUnsigned64(word, "a player id");
}

// Reads every word left on the line, in order and with repeats kept, so nothing can follow the
// ids.
std::vector<std::uint64_t> RequireIds(CommandContext& context) {
  std::vector<std::uint64_t> ids;
  while (std::optional<Word> word = context.Cursor().Next()) {
    ids.push_back(RequireId(context, word->text));
  }
  // Without this, group admins add with no id would pass and do nothing.
  if (ids.empty()) {
    throw ScriptError("missing player id");
  }
  return ids;
}

void GroupCommand(CommandContext& context) {
  const std::string group = context.Require("group name").text;
  const std::string action = context.Require("add, remove or clear").text;
  PermissionGroups& groups = context.GetSession().Groups();
  if (action == "add") {
    // RequireIds finishes before Add is called, so one bad id among several leaves the group as it
    // was; the same holds for Remove below.
    groups.Add(group, RequireIds(context));
  } else if (action == "remove") {
    groups.Remove(group, RequireIds(context));
  } else if (action == "clear") {
    // Needed only here: add and remove have already read the line to its end in RequireIds.
    context.RequireNoMoreWords();
    groups.Clear(group);
  } else {
    throw ScriptError("a group takes add, remove or clear, not " + action);
  }
}

void PermissionsCorrupt(CommandContext& context) {
  // Pairs each script word with its setting. A new kind also has to be named in the prompt for a
  // missing word, in the error at the end and in its list of hints, which are written out
  // separately.
  static const std::vector<std::pair<std::string, PermissionsCorruption>> kinds = {
      {"off", PermissionsCorruption::kOff},
      {"null-data", PermissionsCorruption::kNullData},
      {"count-over-capacity", PermissionsCorruption::kCountOverCapacity},
      {"negative-count", PermissionsCorruption::kNegativeCount}};
  const std::string kind =
      context.Require("off, null-data, count-over-capacity or negative-count").text;
  context.RequireNoMoreWords();
  for (const auto& [word, corruption] : kinds) {
    if (kind == word) {
      context.GetSession().SetPermissionsCorruption(corruption);
      return;
    }
  }
  throw ScriptError(
      "permissions corrupt is off, null-data, count-over-capacity or negative-count, not " + kind +
      DidYouMean(kind, {"off", "null-data", "count-over-capacity", "negative-count"}));
}

// corrupt, loader and delay take a word of their own and return early. The other modes take none,
// so they share one check for leftover words before the mode is set.
void PermissionsCommand(CommandContext& context) {
  const std::string mode =
      context.Require("present, absent, throwing, delay, loader or corrupt").text;
  if (mode == "corrupt") {
    PermissionsCorrupt(context);
    return;
  }
  if (mode == "loader") {
    const std::string use = context.Require("on or off").text;
    context.RequireNoMoreWords();
    if (use != "on" && use != "off") {
      throw ScriptError("permissions loader is on or off, not " + use);
    }
    context.GetSession().SetPermissionsUseLoader(use == "on");
    return;
  }
  if (mode == "delay") {
    const std::int64_t microseconds = ParseSeconds(context.Require("seconds").text);
    context.RequireNoMoreWords();
    // The delay belongs to the groups, while mode, loader and corruption are set on the session;
    // ParseSeconds already gives microseconds, so 0.5 arrives as 500000.
    context.GetSession().Groups().SetQueryDelay(std::chrono::microseconds(microseconds));
    return;
  }
  context.RequireNoMoreWords();
  if (mode == "present") {
    context.GetSession().SetPermissionsMode(PermissionsMode::kPresent);
  } else if (mode == "absent") {
    context.GetSession().SetPermissionsMode(PermissionsMode::kAbsent);
  } else if (mode == "throwing") {
    context.GetSession().SetPermissionsMode(PermissionsMode::kThrowing);
  } else {
    throw ScriptError("permissions are present, absent, throwing, delay, loader or corrupt, not " +
                      mode);
  }
}

}  // namespace

// The one function here that other files can call; the Interpreter's constructor runs it. Each Add
// ties a command word to its handler and to its help: section, summary, usage with one form per
// line, and notes that may be empty.
void AddWorldCommands(CommandTable& table) {
  // These notes repeat defaults that are set elsewhere, so a change of those defaults has to be
  // carried over here by hand.
  table.Add(
      "player", &PlayerCommand,
      {"World", "adds a connected player: controller, player state, living character",
       "player NAME [id=N] [team=N] [dead] [no-state] [no-character]",
       "id defaults to 76561190000000000 + the player's creation number (1, 2, ...), team to 1.\n"
       "dead: the host reports the player dead; no-state: the controller has no player state;\n"
       "no-character: the controller has no character. A new player aims at nothing."});
  table.Add("dino", &DinoCommand,
            {"World", "adds a creature", "dino NAME [team=N] [baby|adult]",
             "Team 1 and adult unless given; imprinting quality 0."});
  table.Add("actor", &ActorCommand,
            {"World", "adds an actor that is not a creature", "actor NAME [team=N]", ""});
  table.Add("set", &SetCommand,
            {"World", "changes a player, creature or actor", "set NAME KEY=VALUE ...",
             "Players: id, team, dead, state, character (booleans are true or false).\n"
             "Creatures: team, baby, quality. Actors: team."});
  table.Add("aim", &AimCommand,
            {"World", "points a player's character at a creature or actor, or at nothing",
             "aim PLAYER TARGET\naim PLAYER nothing", ""});
  table.Add(
      "game", &GameCommand,
      {"World", "takes a game member away, as a game update that renamed it would",
       "game remove NAME\ngame restore NAME",
       "NAME is a qualified name, such as APrimalDinoCharacter.bIsBaby. From then on the host's\n"
       "lookup finds nothing under it for the plugin: a null address, or a bit field whose\n"
       "address is null. The host's own uses still find it. restore: found again."});
  table.Add(
      "group", &GroupCommand,
      {"Permission groups", "edits a group's members in the stand-in permissions plugin",
       "group GROUP add ID ...\ngroup GROUP remove ID ...\ngroup GROUP clear",
       "Ids keep the order added; adding an id twice lists it twice. The plugin sees a change\n"
       "at its next refresh of the member lists."});
  table.Add(
      "permissions", &PermissionsCommand,
      {"Permission groups",
       "makes the permissions plugin bindable, missing, failing, slow or malformed",
       "permissions present|absent|throwing\npermissions delay SECONDS\n"
       "permissions loader on|off\n"
       "permissions corrupt off|null-data|count-over-capacity|negative-count",
       "present: the host has loaded it (the start); absent: the host has not loaded it, so it\n"
       "cannot be bound, wherever its file lies; throwing: its GetGroupMembers throws.\n"
       "delay: each query answers only after SECONDS of real time. loader on: each query, after\n"
       "the delay, loads and releases a system library, as one that opens a driver may.\n"
       "corrupt: each answer is a malformed array: null data with a count of 5, storage for\n"
       "the members with a count of 100000, or a count of -5; off answers well-formed."});
}

}  // namespace sandbox::script
