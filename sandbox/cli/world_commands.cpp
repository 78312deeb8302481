// player, dino, actor, set, aim, game, group, permissions.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "sandbox/cli/command_context.hpp"
#include "sandbox/cli/nearest_word.hpp"
#include "sandbox/cli/script_error.hpp"
#include "sandbox/cli/script_values.hpp"

namespace sandbox::cli {
namespace {

struct Setting {
  std::string key;
  std::string value;
};

// KEY=VALUE
Setting SplitSetting(const Word& word) {
  // The first equals sign splits, so "a=b=c" gives key "a" and value "b=c". An empty key or value
  // passes here and is left to the caller to judge.
  const std::size_t equals = word.text.find('=');
  if (word.quoted || equals == std::string::npos) {
    throw ScriptError("\"" + word.text + "\" is not KEY=VALUE");
  }
  return {word.text.substr(0, equals), word.text.substr(equals + 1)};
}

void PlayerCommand(CommandContext& context) {
  const std::string name = context.Require("player name").text;
  // Settings gather here and the player is added only after the last word, so a bad word adds
  // nobody. What the line leaves out keeps the defaults of PlayerSetup.
  PlayerSetup setup;
  while (std::optional<Word> word = context.Cursor().Next()) {
    // The bare flags must be matched before SplitSetting, which throws on a word without an equals
    // sign.
    if (word->text == "dead") {
      setup.dead = true;
    } else if (word->text == "no-state") {
      setup.has_state = false;
    } else if (word->text == "no-character") {
      setup.has_character = false;
    } else {
      const Setting setting = SplitSetting(*word);
      if (setting.key == "id") {
        setup.id = ParseUnsigned64(setting.value, "a player id");
      } else if (setting.key == "team") {
        setup.team = ParseInt32(setting.value, "a team");
      } else {
        throw ScriptError("a player has no setting " + setting.key);
      }
    }
  }
  context.GetSession().GetWorld().AddPlayer(name, setup);
}

void DinoCommand(CommandContext& context) {
  const std::string name = context.Require("creature name").text;
  // Without settings, a creature is an adult of team 1.
  std::int32_t team = 1;
  bool baby = false;
  while (std::optional<Word> word = context.Cursor().Next()) {
    // The last word wins: "baby adult" gives an adult.
    if (word->text == "baby" || word->text == "adult") {
      baby = word->text == "baby";
      continue;
    }
    const Setting setting = SplitSetting(*word);
    if (setting.key != "team") {
      throw ScriptError("a creature has no setting " + setting.key);
    }
    team = ParseInt32(setting.value, "a team");
  }
  context.GetSession().GetWorld().AddCreature(name, team, baby);
}

void ActorCommand(CommandContext& context) {
  const std::string name = context.Require("actor name").text;
  std::int32_t team = 1;
  // The loop ends only when the cursor has no more words, so no End call is needed after it.
  while (std::optional<Word> word = context.Cursor().Next()) {
    const Setting setting = SplitSetting(*word);
    if (setting.key != "team") {
      throw ScriptError("an actor has no setting " + setting.key);
    }
    team = ParseInt32(setting.value, "a team");
  }
  context.GetSession().GetWorld().AddActor(name, team);
}

// Takes as KEY=VALUE what PlayerCommand takes as flags, so that a state can be switched both ways:
// "state=false" matches "no-state", and "state=true" undoes it. Team and state go through setters,
// the others are plain fields; assigning those two directly would skip the setters' work.
void SetPlayer(Player& player, const Setting& setting) {
  if (setting.key == "id") {
    player.id = ParseUnsigned64(setting.value, "a player id");
  } else if (setting.key == "team") {
    player.SetTeam(ParseInt32(setting.value, "a team"));
  } else if (setting.key == "dead") {
    player.dead = ParseBool(setting.value, "true or false");
  } else if (setting.key == "state") {
    player.SetHasState(ParseBool(setting.value, "true or false"));
  } else if (setting.key == "character") {
    player.has_character = ParseBool(setting.value, "true or false");
  } else {
    throw ScriptError("a player has no setting " + setting.key);
  }
}

void SetCreature(Creature& creature, const Setting& setting) {
  if (setting.key == "team") {
    creature.targeting_team = ParseInt32(setting.value, "a team");
  } else if (setting.key == "baby") {
    creature.SetBaby(ParseBool(setting.value, "true or false"));
  } else if (setting.key == "quality") {
    creature.imprinting_quality = ParseFloat(setting.value, "a quality");
  } else {
    throw ScriptError("a creature has no setting " + setting.key);
  }
}

void SetActor(PlainActor& actor, const Setting& setting) {
  if (setting.key != "team") {
    throw ScriptError("an actor has no setting " + setting.key);
  }
  actor.targeting_team = ParseInt32(setting.value, "a team");
}

void SetCommand(CommandContext& context) {
  const std::string name = context.Require("name").text;
  World& world = context.GetSession().GetWorld();
  // The last branch of the loop below relies on this check: a name that exists and is neither
  // player nor creature is taken for an actor, and the result of FindActor is dereferenced. A
  // further kind of named thing would need its own branch there.
  if (!world.HasName(name)) {
    throw ScriptError("nothing is named " + name);
  }
  // Every word is split before the first is applied, so a malformed word changes nothing. Keys and
  // values are judged only as they are applied: with "team=2 foo=1", a player's team has changed
  // by the time foo is refused.
  std::vector<Setting> settings;
  while (std::optional<Word> word = context.Cursor().Next()) {
    settings.push_back(SplitSetting(*word));
  }
  if (settings.empty()) {
    throw ScriptError("missing KEY=VALUE");
  }
  for (const Setting& setting : settings) {
    if (Player* player = world.FindPlayer(name)) {
      SetPlayer(*player, setting);
    } else if (Creature* creature = world.FindCreature(name)) {
      SetCreature(*creature, setting);
    } else {
      SetActor(*world.FindActor(name), setting);
    }
  }
}

void AimCommand(CommandContext& context) {
  Player& player = context.GetSession().PlayerNamed(context.Require("player name").text);
  // Kept as a Word for its quoted flag: a bare nothing clears the aim, while "nothing" in quotes
  // looks for a target of that name.
  const Word target = context.Require("target");
  context.End();
  player.aim = !target.quoted && target.text == "nothing"
                   ? nullptr
                   : &context.GetSession().TargetNamed(target.text);
}

void GameCommand(CommandContext& context) {
  const std::string action = context.Require("remove or restore").text;
  // Checked before the name is read, so a wrong action is reported first, and the final else can
  // only mean restore.
  if (action != "remove" && action != "restore") {
    throw ScriptError("game takes remove or restore, not " + action);
  }
  const std::string name = context.Require("game member name").text;
  context.End();
  const std::vector<std::string> names = GameMemberNames();
  // An unknown name is refused here, before the set of removed members changes, so that a typing
  // error cannot pass for a removal.
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    const std::optional<std::string> nearest = NearestWord(name, names);
    throw ScriptError("no game member is named " + name +
                      (nearest ? "; did you mean " + *nearest + "?" : ""));
  }
  if (action == "remove") {
    context.GetSession().GameMembersRemoved().Remove(name);
  } else {
    context.GetSession().GameMembersRemoved().Restore(name);
  }
}

// Uses up the rest of the line and wants at least one id. The ids are parsed before the group is
// called, so one bad id leaves the group untouched. Duplicates are passed on as given.
std::vector<std::uint64_t> RequireIds(CommandContext& context) {
  std::vector<std::uint64_t> ids;
  while (std::optional<Word> word = context.Cursor().Next()) {
    ids.push_back(ParseUnsigned64(word->text, "a player id"));
  }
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
    groups.Add(group, RequireIds(context));
  } else if (action == "remove") {
    groups.Remove(group, RequireIds(context));
  } else if (action == "clear") {
    // Clear takes no ids, so it has to call End itself; for add and remove, RequireIds reads to
    // the end of the line.
    context.End();
    groups.Clear(group);
  } else {
    throw ScriptError("a group takes add, remove or clear, not " + action);
  }
}

void PermissionsCommand(CommandContext& context) {
  const std::string mode = context.Require("present, absent, throwing, delay or loader").text;
  // Loader and delay come first because they take another word, which must be read before End.
  if (mode == "loader") {
    const std::string use = context.Require("on or off").text;
    context.End();
    if (use != "on" && use != "off") {
      throw ScriptError("permissions loader is on or off, not " + use);
    }
    // Only "on" and "off" get this far, so anything but "on" is off.
    context.GetSession().SetPermissionsUseLoader(use == "on");
    return;
  }
  if (mode == "delay") {
    const std::int64_t microseconds = ParseSeconds(context.Require("seconds").text);
    context.End();
    // ParseSeconds already gives microseconds, so the count goes into the duration unscaled.
    context.GetSession().Groups().SetQueryDelay(std::chrono::microseconds(microseconds));
    return;
  }
  // The remaining modes take no further word, so one End serves them all. It also runs before an
  // unknown mode is refused.
  context.End();
  if (mode == "present") {
    context.GetSession().SetPermissionsMode(PermissionsMode::kPresent);
  } else if (mode == "absent") {
    context.GetSession().SetPermissionsMode(PermissionsMode::kAbsent);
  } else if (mode == "throwing") {
    context.GetSession().SetPermissionsMode(PermissionsMode::kThrowing);
  } else {
    throw ScriptError("permissions are present, absent, throwing, delay or loader, not " + mode);
  }
}

}  // namespace

// These names and those of AddServerCommands do not overlap, so neither function replaces the
// other's entries in a shared table.
void AddWorldCommands(CommandTable& table) {
  table["player"] = &PlayerCommand;
  table["dino"] = &DinoCommand;
  table["actor"] = &ActorCommand;
  table["set"] = &SetCommand;
  table["aim"] = &AimCommand;
  table["game"] = &GameCommand;
  table["group"] = &GroupCommand;
  table["permissions"] = &PermissionsCommand;
}

}  // namespace sandbox::cli
