#include "config/read_config.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <ios>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <variant>

#include "common/process_value_ranks.hpp"
#include "common/shown_text.hpp"
#include "config/character_classes.hpp"
#include "config/edit_distance.hpp"
#include "config/setting_text.hpp"
#include "host/game_members.hpp"
#include "host/host_api.hpp"
#include "host/text_units.hpp"
#include "platform/library_entry.hpp"

PROCESS_VALUES_FROM(CRADLEBOND_RANK_CONFIG_DOCUMENT)

namespace cradlebond {
namespace {

namespace fs = std::filesystem;

// The parsed file the settings came from; lives for one library load.
nlohmann::json ConfigDocument PROCESS_VALUE(CRADLEBOND_RANK_CONFIG_DOCUMENT);

FString GameStringFromUtf8(const std::string& utf8) {
  return FString::FromUnits(ArkApi::Tools::Utf8Decode(utf8));
}

// The lookup starts again at the top of the document for every key, so that a missing
// kSettingsObject reads as null at the first key and each key's error names that key's own
// value. An optional key that the file does not give keeps the field as it is; the required
// ones come first, so kSettingsObject is an object by then.
void ReadSetting(nlohmann::json& document, const Setting& setting, Settings& settings) {
  if (setting.presence == Presence::kOptional && !document[kSettingsObject].contains(setting.key)) {
    return;
  }
  nlohmann::json& value = document[kSettingsObject][setting.key];
  std::visit(
      [&](auto field) {
        using Field = std::remove_reference_t<decltype(settings.*field)>;
        if constexpr (std::is_same_v<Field, bool>) {
          settings.*field = value.get<bool>();
        } else {
          settings.*field = GameStringFromUtf8(value.get<std::string>());
        }
      },
      setting.field);
}

const char* KindOfNonFile(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a FIFO (named pipe)";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    default:
      return "an unknown kind of file";
  }
}

// What lies at `path`, without opening it; nullopt for a regular file, which may be opened.
std::optional<ConfigReadResult> WhyNotOpened(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) {
    return ConfigReadResult{ConfigFileState::kAbsent, {}};
  }
  if (error) {
    // A symbolic link loop, or a folder on the way that may not be searched.
    return ConfigReadResult{ConfigFileState::kUnreadable, error.message()};
  }
  if (status.type() != fs::file_type::regular) {
    return ConfigReadResult{ConfigFileState::kNotARegularFile, KindOfNonFile(status.type())};
  }
  return std::nullopt;
}

std::string SystemReason(int reason, const char* otherwise) {
  return reason != 0 ? std::generic_category().message(reason) : std::string(otherwise);
}

// The stream's buffer throws on a failed read (EIO), with a text of its own that names
// neither the file nor the cause; the system's reason is what an owner can act on.
void ExtractDocument(std::ifstream& file, nlohmann::json& document) {
  errno = 0;
  try {
    file >> document;
  } catch (const std::ios_base::failure&) {
    const int reason = errno;
    throw std::system_error(reason != 0 ? reason : EIO, std::generic_category());
  }
}

}  // namespace

std::string ConfigFilePath() { return ArkApi::Tools::GetCurrentDir() + kConfigFileSuffix; }

ConfigReadResult ReadConfigFrom(const std::string& path, Settings& settings,
                                nlohmann::json& document, const Setting** reading) {
  const Setting* ignored = nullptr;
  const Setting*& at = reading != nullptr ? *reading : ignored;
  at = nullptr;
  if (std::optional<ConfigReadResult> not_opened = WhyNotOpened(path)) {
    return *not_opened;
  }
  errno = 0;
  std::ifstream file(path);
  if (!file.is_open()) {
    return {ConfigFileState::kUnreadable, SystemReason(errno, "it cannot be opened")};
  }
  ExtractDocument(file, document);
  file.close();
  for (const Setting& setting : kSettings) {
    at = &setting;
    ReadSetting(document, setting, settings);
  }
  at = nullptr;
  return {};
}

ConfigStart ReadConfigForStart(const std::string& path, Settings& settings,
                               nlohmann::json& document) {
  ConfigStart start;
  const Setting* reading = nullptr;
  try {
    start.read = ReadConfigFrom(path, settings, document, &reading);
  } catch (const game::MissingMember&) {
    throw;  // the game's fault, not the file's; the start names it
  } catch (const std::exception& error) {
    // Also what is not the JSON library's: a nesting too deep for memory, a failed read.
    start.failure = std::current_exception();
    start.record = {resident::RecordLevel::kError,
                    ConfigFailureRecord(path, FailedSetting(reading, document), error.what())};
    return start;
  }
  if (start.read.state == ConfigFileState::kAbsent) {
    start.record = {resident::RecordLevel::kWarning, MissingConfigWarning(path)};
  } else if (std::optional<std::string> warning = ConfigFileWarning(path, start.read)) {
    start.record = {resident::RecordLevel::kWarning, std::move(*warning)};
  } else if (settings.ImprintCommand.Count() == 0) {
    start.record = {resident::RecordLevel::kWarning, NoCommandWordWarning(path)};
  }
  if (start.read.state == ConfigFileState::kRead) {
    start.value_warnings = ValueWarnings(settings);
  }
  return start;
}

ConfigStart ReadConfig() {
  return ReadConfigForStart(ConfigFilePath(), PluginSettings, ConfigDocument);
}

namespace {

// A folder that holds more than this is not searched further for near names: the start must
// not wait on a huge folder.
constexpr std::size_t kScannedEntries = 10'000;
constexpr std::size_t kNamedNearNames = 3;

std::string AsciiLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return text;
}

bool ExtendsName(const std::string& name, const std::string& wanted) {
  return AsciiLower(name).rfind(AsciiLower(wanted) + ".", 0) == 0;
}

bool IsNearName(const std::string& name, const std::string& wanted) {
  return name != wanted && (ExtendsName(name, wanted) ||
                            EditDistance(AsciiLower(name), AsciiLower(wanted)) <= kNearEdits);
}

std::string NearNamesHint(const std::string& path) {
  const std::vector<std::string> near = NearFileNames(path);
  if (near.empty()) {
    return {};
  }
  const std::string wanted = fs::path(path).filename().string();
  std::string hint = near.size() == 1 ? " That folder holds a file of a near name: "
                                      : " That folder holds files of near names: ";
  bool extended = false;
  for (std::size_t i = 0; i < near.size(); ++i) {
    hint += (i == 0 ? "" : ", ") + near[i];
    extended = extended || ExtendsName(near[i], wanted);
  }
  hint += ". If one is the configuration file, rename it to " + wanted;
  hint += extended ? " (Windows may hide the extension after it)." : ".";
  return hint;
}

}  // namespace

std::string FailedSetting(const Setting* reading, const nlohmann::json& document) {
  if (reading == nullptr) {
    return {};
  }
  // A document or a kSettingsObject that holds no keys fails at the object, whichever key was
  // asked for: the owner's mistake is the object, not its first key.
  const auto object = document.is_object() ? document.find(kSettingsObject) : document.end();
  if (!document.is_object() || (object != document.end() && !object->is_object())) {
    return kSettingsObject;
  }
  return QualifiedKey(reading->key);
}

std::string ConfigFailureRecord(const std::string& path, std::string_view setting,
                                std::string_view what) {
  std::string record = "Cradlebond did not start: cannot use the configuration file " + path + ": ";
  if (!setting.empty()) {
    record += "while reading ";
    record += setting;
    record += ": ";
  }
  record += QuotedInRecord(what);
  return record;
}

std::optional<std::string> ConfigFileWarning(const std::string& path,
                                             const ConfigReadResult& result) {
  switch (result.state) {
    case ConfigFileState::kNotARegularFile:
      return "Configuration not read: " + path + " is " + result.detail +
             ", not a regular file, so Cradlebond starts as without a configuration file: the "
             "imprint command is off. Put the configuration file in its place and start the "
             "plugin again.";
    case ConfigFileState::kUnreadable:
      return "Configuration not read: cannot open " + path + ": " + result.detail +
             ". Cradlebond starts as without a configuration file: the imprint command is off. "
             "Let the server read the file and start the plugin again.";
    case ConfigFileState::kRead:
    case ConfigFileState::kAbsent:
      break;
  }
  return std::nullopt;
}

std::string MissingConfigWarning(const std::string& path) {
  return "no configuration file at " + path +
         ": the imprint command is off; write the file there, with its settings in \"" +
         kSettingsObject + "\" as in config.example.json, and start the plugin again." +
         NearNamesHint(path);
}

std::vector<std::string> NearFileNames(const std::string& path) {
  const fs::path file(path);
  const std::string wanted = file.filename().string();
  std::vector<std::string> near;
  std::error_code error;
  fs::directory_iterator entry(file.parent_path().empty() ? fs::path(".") : file.parent_path(),
                               error);
  for (std::size_t scanned = 0;
       !error && entry != fs::directory_iterator() && scanned < kScannedEntries;
       entry.increment(error), ++scanned) {
    std::string name = entry->path().filename().string();
    if (IsNearName(name, wanted)) {
      near.push_back(std::move(name));
    }
  }
  std::sort(near.begin(), near.end());
  near.resize(std::min(near.size(), kNamedNearNames));
  return near;
}

std::string NoCommandWordWarning(const std::string& path) {
  return "The imprint command is off: no command word is configured. Set \"" +
         std::string(SettingOf(&Settings::ImprintCommand).key) + "\" in " + path +
         " and start the plugin again.";
}

namespace {

std::string Key(bool Settings::*field) { return QualifiedKey(SettingOf(field).key); }
std::string Key(FString Settings::*field) { return QualifiedKey(SettingOf(field).key); }

std::optional<std::string> GroupRuleWithoutGroup(const Settings& settings) {
  if (!settings.RequireGroupToImprint || settings.AllowedGroup.Count() != 0) {
    return std::nullopt;
  }
  const bool no_admins = settings.AdminGroup && settings.AdminGroup->Count() == 0;
  return Key(&Settings::RequireGroupToImprint) + " is true and " + Key(&Settings::AllowedGroup) +
         " is empty: " +
         (no_admins ? std::string("no one")
                    : "only members of " + QuotedAdminGroup(settings.AdminGroup)) +
         " can imprint. Name the permission group whose members may in " +
         Key(&Settings::AllowedGroup) + ", or set " + Key(&Settings::RequireGroupToImprint) +
         " to false, and start the plugin again.";
}

std::optional<std::string> UnseenInWord(const std::string& word, const std::string& quoted) {
  const std::optional<UnseenCharacter> unseen = FirstUnseenCharacter(word);
  if (!unseen) {
    return std::nullopt;
  }
  return Key(&Settings::ImprintCommand) + " " + quoted + " holds " + DescribedCharacter(*unseen) +
         ", at character " + std::to_string(unseen->number) +
         ": players type the word they see, and the server matches a message by its first word, "
         "so no message matches this word and no one can imprint. Write the word without it and "
         "start the plugin again.";
}

// A word whose first character does not show has that warning, not this one too.
std::optional<std::string> WithoutMark(const std::string& word, const std::string& quoted) {
  const std::optional<UnseenCharacter> unseen = FirstUnseenCharacter(word);
  if (word.front() == kCommandMark || (unseen && unseen->number == 1)) {
    return std::nullopt;
  }
  return Key(&Settings::ImprintCommand) + " " + quoted + " does not start with \"" + kCommandMark +
         "\": the server hands the plugin every chat message whose first word is this word, in "
         "any letter case, so ordinary chat that begins with it is taken as the command, or "
         "answered \"Invalid chat command!\", instead of reaching the other players. Start the "
         "word "
         "with \"" +
         kCommandMark + "\" and start the plugin again.";
}

}  // namespace

std::vector<ValueWarning> ValueWarnings(const Settings& settings) {
  std::vector<ValueWarning> warnings;
  if (std::optional<std::string> text = GroupRuleWithoutGroup(settings)) {
    warnings.push_back({&SettingOf(&Settings::AllowedGroup), std::move(*text)});
  }
  const std::string word = Utf8Of(settings.ImprintCommand);
  if (word.empty()) {
    return warnings;
  }
  const std::string quoted = QuotedSettingText(settings.ImprintCommand);
  for (const auto& check : {&UnseenInWord, &WithoutMark}) {
    if (std::optional<std::string> text = check(word, quoted)) {
      warnings.push_back({&SettingOf(&Settings::ImprintCommand), std::move(*text)});
    }
  }
  return warnings;
}

}  // namespace cradlebond
