#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/mutex.hpp"
#include "host/fstring.hpp"

namespace cradlebond {

// The configured values. Written only while the plugin starts, read-only afterwards.
struct Settings {
  bool RequireGroupToImprint = false;
  FString AllowedGroup;
  bool AllowAdultImprinting = false;
  FString ImprintCommand;
  // None while the file does not give it: kDefaultAdminGroup, made where it is used, so that a
  // file without the key costs the start no block of the game's allocator.
  std::optional<FString> AdminGroup;
};

// The admin group of a file that names none.
inline constexpr std::string_view kDefaultAdminGroup = "Admins";

// The plugin's one instance; lives for one library load.
extern Settings PluginSettings;

// A reload replaces PluginSettings under this lock, and the refresh's thread reads the group
// names under it. The chat, console and RCON commands run on the game thread, as the reload does,
// and read the settings without it.
extern Mutex SettingsLock;

// The file's object that holds the settings.
inline constexpr const char* kSettingsObject = "General";

// A key of kSettingsObject as an owner finds it in the file and the records name it:
// "General.KEY".
std::string QualifiedKey(std::string_view key);

// Whether a file must give the key. The optional ones came after the first four, and a file
// without them keeps its meaning.
enum class Presence { kRequired, kOptional };

// One member of kSettingsObject and the field of Settings that it fills.
struct Setting {
  const char* key;  // zero-terminated, as the JSON library's lookup takes it
  nlohmann::json::value_t type;
  std::variant<bool Settings::*, FString Settings::*, std::optional<FString> Settings::*> field;
  std::string_view initial;  // JSON text: the value in force before or without the file's
  std::string_view example;  // JSON text: a value an owner may write
  std::string_view meaning;
  Presence presence = Presence::kRequired;
};

// Every setting, in the order the reader takes them from the file: a bad value ends the read,
// so this is also the order in which the settings keep what the file gave them. A new setting
// is a row here, a field above and the code that uses it.
inline constexpr std::array<Setting, 5> kSettings = {{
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
}};

// The row of a field of Settings.
const Setting& SettingOf(bool Settings::*field);
const Setting& SettingOf(FString Settings::*field);
const Setting& SettingOf(std::optional<FString> Settings::*field);

}  // namespace cradlebond
