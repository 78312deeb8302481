#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/mutex.hpp"
#include "host/fstring.hpp"

namespace cradlebond {

// The notices a player is shown. The file's "Messages" may give each a text of its own.
enum class Message {
  kImprinted,
  kInvalidCommand,
  kInvalidTarget,
  kNotInTribe,
  kNotBaby,
  kNotInGroup,
  kCooldown,
};
inline constexpr std::size_t kMessageCount = 7;

// A notice is read on a screen, in one glance; a text longer than this is refused with the file.
inline constexpr std::size_t kLongestMessage = 512;

// Where the Cooldown text shows the seconds left; a text is never a format, and no other brace
// in it changes.
inline constexpr std::string_view kSecondsMark = "{seconds}";

// The configured values. Written only while the plugin starts, read-only afterwards.
struct Settings {
  bool RequireGroupToImprint = false;
  FString AllowedGroup;
  bool AllowAdultImprinting = false;
  FString ImprintCommand;
  // None while the file does not give it: kDefaultAdminGroup, made where it is used, so that a
  // file without the key costs the start no block of the game's allocator.
  std::optional<FString> AdminGroup;
  // By Message. None while the file does not give it: the notice then shows its default text,
  // made where it is sent, as it always was.
  std::array<std::optional<FString>, kMessageCount> Messages;
  // None while the file does not give them: no cooldown, no record of each imprint.
  std::optional<std::int32_t> ImprintCooldownSeconds;
  std::optional<bool> LogImprints;
};

// The longest cooldown a file may set: a day.
inline constexpr std::int32_t kLongestImprintCooldownSeconds = 86'400;

// The admin group of a file that names none.
inline constexpr std::string_view kDefaultAdminGroup = "Admins";

// The plugin's one instance; lives for one library load.
extern Settings PluginSettings;

// A reload replaces PluginSettings under this lock, and the refresh's thread reads the group
// names under it. The chat, console and RCON commands run on the game thread, as the reload does,
// and read the settings without it.
extern Mutex SettingsLock;

// A reload's settings in place of PluginSettings, under SettingsLock: the refresh's thread may be
// reading the group names. The old settings' storage is given back after the lock.
void ReplacePluginSettings(Settings fresh);

// The file's objects that hold the settings.
enum class SettingsObject { kGeneral, kMessages };
inline constexpr const char* kSettingsObject = "General";
inline constexpr const char* kMessagesObject = "Messages";
inline constexpr std::array<SettingsObject, 2> kSettingsObjects = {SettingsObject::kGeneral,
                                                                   SettingsObject::kMessages};
constexpr const char* ObjectName(SettingsObject object) {
  return object == SettingsObject::kGeneral ? kSettingsObject : kMessagesObject;
}

// A key as an owner finds it in the file and the records name it: "General.KEY".
std::string QualifiedKey(std::string_view key, SettingsObject object = SettingsObject::kGeneral);

// Whether a file must give the key. The optional ones came after the first four, and a file
// without them keeps its meaning.
enum class Presence { kRequired, kOptional };

// One member of one of the file's objects and the field of Settings that it fills (a Message:
// its text in Settings::Messages).
struct Setting {
  const char* key;  // zero-terminated, as the JSON library's lookup takes it
  nlohmann::json::value_t type;
  std::variant<bool Settings::*, FString Settings::*, std::optional<FString> Settings::*, Message,
               std::optional<bool> Settings::*, std::optional<std::int32_t> Settings::*>
      field;
  std::string_view initial;  // JSON text: the value in force before or without the file's
  std::string_view example;  // JSON text: a value an owner may write
  std::string_view meaning;
  Presence presence = Presence::kRequired;
  SettingsObject object = SettingsObject::kGeneral;
  // Of a text: the most characters (code points) it may hold; 0: any number.
  std::size_t longest = 0;
  // Of a number: its largest value; its least is 0.
  std::int32_t most = 0;
};

// Every setting, in the order the reader takes them from the file: a bad value ends the read,
// so this is also the order in which the settings keep what the file gave them. A new setting
// is a row here, a field above and the code that uses it.
inline constexpr auto kSettings = std::to_array<Setting>({
    {"RequireGroupToImprint", nlohmann::json::value_t::boolean, &Settings::RequireGroupToImprint,
     "false", "true",
     "true: the group rule holds: only members of the allowed permission group (and of "
     "\"Admins\") may imprint"},
    {"AllowedGroup", nlohmann::json::value_t::string, &Settings::AllowedGroup, R"("")",
     R"("Breeders")", "the permission group whose members pass the group rule"},
    {"AllowAdultImprinting", nlohmann::json::value_t::boolean, &Settings::AllowAdultImprinting,
     "false", "false",
     "true: creatures that are no longer babies may be imprinted too (members of \"Admins\" may "
     "imprint them regardless)"},
    {"ImprintCommand", nlohmann::json::value_t::string, &Settings::ImprintCommand, R"("")",
     R"("/imprint")",
     "the chat command word, compared exactly with the first word of a message, so it includes "
     "a leading character such as the slash"},
    {"AdminGroup", nlohmann::json::value_t::string, &Settings::AdminGroup, R"("Admins")",
     R"("Admins")",
     "the permission group whose members may imprint any creature, whatever the rules; \"\": "
     "no one may",
     Presence::kOptional},
    {"ImprintCooldownSeconds", nlohmann::json::value_t::number_integer,
     &Settings::ImprintCooldownSeconds, "0", "60",
     "seconds after an imprint before the same player may imprint again, admins too, from 0 "
     "(no wait) to 86400 (a day)",
     Presence::kOptional, SettingsObject::kGeneral, 0, kLongestImprintCooldownSeconds},
    {"LogImprints", nlohmann::json::value_t::boolean, &Settings::LogImprints, "false", "true",
     "true: each imprint is written to the server's log: who, which creature of which tribe, and "
     "whether the admin group let it through",
     Presence::kOptional},
    // The notices' texts: a default is the plain text a player has always been shown.
    {"Imprinted", nlohmann::json::value_t::string, Message::kImprinted, R"("Dino Max Imprinted!")",
     R"("Baby imprinted!")", "the green notice after an imprint", Presence::kOptional,
     SettingsObject::kMessages, kLongestMessage},
    {"InvalidCommand", nlohmann::json::value_t::string, Message::kInvalidCommand,
     R"("Invalid chat command!")", R"("Type /imprint, in this letter case")",
     "the red notice for a message whose first word is the command word in another letter "
     "case",
     Presence::kOptional, SettingsObject::kMessages, kLongestMessage},
    {"InvalidTarget", nlohmann::json::value_t::string, Message::kInvalidTarget,
     R"("Invalid target!")", R"("Aim at a creature!")",
     "the red notice for a player who aims at nothing, or at no creature", Presence::kOptional,
     SettingsObject::kMessages, kLongestMessage},
    {"NotInTribe", nlohmann::json::value_t::string, Message::kNotInTribe,
     R"("Dino is not in your tribe!")", R"("This creature is not of your tribe!")",
     "the red notice for a creature of another tribe", Presence::kOptional,
     SettingsObject::kMessages, kLongestMessage},
    {"NotBaby", nlohmann::json::value_t::string, Message::kNotBaby, R"("Dino is not a baby!")",
     R"("Only babies can be imprinted!")",
     "the red notice for an adult while adults may not be imprinted", Presence::kOptional,
     SettingsObject::kMessages, kLongestMessage},
    {"NotInGroup", nlohmann::json::value_t::string, Message::kNotInGroup,
     R"("Dino is not in your tribe!")", R"("Only breeders can imprint!")",
     "the red notice for a player of the creature's tribe whom the group rule refuses",
     Presence::kOptional, SettingsObject::kMessages, kLongestMessage},
    {"Cooldown", nlohmann::json::value_t::string, Message::kCooldown,
     R"("Imprinting again in {seconds} s!")", R"("Wait {seconds} s!")",
     "the red notice for an imprint asked for too soon after the last; {seconds} stands for the "
     "seconds left",
     Presence::kOptional, SettingsObject::kMessages, kLongestMessage},
});

// The row of a field of Settings.
const Setting& SettingOf(bool Settings::*field);
const Setting& SettingOf(FString Settings::*field);
const Setting& SettingOf(std::optional<FString> Settings::*field);
const Setting& SettingOf(Message message);
const Setting& SettingOf(std::optional<bool> Settings::*field);
const Setting& SettingOf(std::optional<std::int32_t> Settings::*field);

// Why the file's `value` cannot be the number setting `setting`, for the record; nullopt when it
// can. A number of another kind than the row's is the JSON library's to refuse.
std::optional<std::string> NumberRefusal(const Setting& setting, const nlohmann::json& value);

// The cooldown in force: the file's, or none.
std::int32_t CooldownSeconds(const Settings& settings);
// Whether each imprint is logged: as the file says, or not.
bool LogsImprints(const Settings& settings);

// The text a notice shows while the file gives it none: its row's default.
std::string_view DefaultText(Message message);

}  // namespace cradlebond
