#include "config/read_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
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
#include "platform/read_only_file.hpp"

CRADLEBOND_PROCESS_VALUES_FROM(CRADLEBOND_RANK_CONFIG_DOCUMENT)

namespace cradlebond {
namespace {

namespace fs = std::filesystem;

// The parsed file the settings came from; lives for one library load.
nlohmann::json ConfigDocument CRADLEBOND_PROCESS_VALUE(CRADLEBOND_RANK_CONFIG_DOCUMENT);

FString GameStringFromUtf8(const std::string& utf8) {
  return FString::FromUnits(ArkApi::Tools::Utf8Decode(utf8));
}

const std::string& CheckedText(const std::string& text, const Setting& setting) {
  if (setting.longest != 0 && CharactersIn(text) > setting.longest) {
    throw SettingRefused(fmt::format(
        "the text is {} characters long, more than the {} a notice may hold; shorten it and "
        "start the plugin again",
        CharactersIn(text), setting.longest));
  }
  return text;
}

// The JSON library refuses what is not a number, in its words; the range is the plugin's, and is
// checked first: a fraction beyond 64 bits has no whole value to convert to.
std::int32_t NumberOf(const Setting& setting, const nlohmann::json& value) {
  if (std::optional<std::string> refusal = NumberRefusal(setting, value)) {
    throw SettingRefused(*refusal);
  }
  return static_cast<std::int32_t>(value.get<std::int64_t>());
}

// Whether the file leaves an optional setting out: its object is not there (or null), or is an
// object without the key. An object that is there and is no object is read, so that the lookup
// fails at it, as at kSettingsObject.
bool LeftOut(const nlohmann::json& document, const Setting& setting) {
  if (setting.presence != Presence::kOptional) {
    return false;
  }
  // The required ones come first, so the document is an object by then.
  const auto object = document.find(ObjectName(setting.object));
  return object == document.end() || object->is_null() ||
         (object->is_object() && !object->contains(setting.key));
}

// The lookup starts again at the top of the document for every key, so that a missing
// kSettingsObject reads as null at the first key and each key's error names that key's own
// value. An optional key that the file does not give keeps the field as it is; the required
// ones come first, so kSettingsObject is an object by then.
void ReadSetting(nlohmann::json& document, const Setting& setting, Settings& settings) {
  if (LeftOut(document, setting)) {
    return;
  }
  nlohmann::json& value = document[ObjectName(setting.object)][setting.key];
  std::visit(
      [&](auto field) {
        if constexpr (std::is_same_v<decltype(field), Message>) {
          settings.Messages[static_cast<std::size_t>(field)] =
              GameStringFromUtf8(CheckedText(value.get<std::string>(), setting));
        } else {
          using Field = std::remove_reference_t<decltype(settings.*field)>;
          if constexpr (std::is_same_v<Field, bool> || std::is_same_v<Field, std::optional<bool>>) {
            settings.*field = value.get<bool>();
          } else if constexpr (std::is_same_v<Field, std::optional<std::int32_t>>) {
            settings.*field = NumberOf(setting, value);
          } else {
            settings.*field = GameStringFromUtf8(CheckedText(value.get<std::string>(), setting));
          }
        }
      },
      setting.field);
}

const char* KindOfNonFile(platform::FileType type) {
  switch (type) {
    case platform::FileType::kFolder:
      return "a folder";
    case platform::FileType::kFifo:
      return "a FIFO (named pipe)";
    case platform::FileType::kSocket:
      return "a socket";
    case platform::FileType::kDevice:
      return "a device";
    case platform::FileType::kRegular:
    case platform::FileType::kOther:
      break;
  }
  return "an unknown kind of file";
}

platform::FileType TypeOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::regular:
      return platform::FileType::kRegular;
    case fs::file_type::directory:
      return platform::FileType::kFolder;
    case fs::file_type::fifo:
      return platform::FileType::kFifo;
    case fs::file_type::socket:
      return platform::FileType::kSocket;
    case fs::file_type::block:
    case fs::file_type::character:
      return platform::FileType::kDevice;
    default:
      return platform::FileType::kOther;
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
    return ConfigReadResult{ConfigFileState::kNotARegularFile,
                            KindOfNonFile(TypeOf(status.type()))};
  }
  return std::nullopt;
}

std::string SystemReason(int reason, const char* otherwise) {
  return reason != 0 ? std::generic_category().message(reason) : std::string(otherwise);
}

// The file's bytes, once its open has shown it is still a regular file: what lies at the path
// may have been replaced since WhyNotOpened looked. Nothing when it cannot be read (`result`
// then says why); a file larger than any configuration is refused, the read failing.
std::optional<std::string> ReadBytes(const std::string& path, ConfigReadResult& result) {
  platform::ReadOnlyFile file = platform::ReadOnlyFile::Open(path);
  if (!file.IsOpen()) {
    result = file.Error() == ENOENT
                 ? ConfigReadResult{ConfigFileState::kAbsent, {}}
                 : ConfigReadResult{ConfigFileState::kUnreadable,
                                    SystemReason(file.Error(), "it cannot be opened")};
    return std::nullopt;
  }
  if (file.Type() != platform::FileType::kRegular) {
    result = {ConfigFileState::kNotARegularFile, KindOfNonFile(file.Type())};
    return std::nullopt;
  }
  std::optional<std::string> bytes = platform::ReadAtMost(file, kLargestConfigFile);
  if (bytes) {
    return bytes;
  }
  if (file.Error() != 0) {
    throw std::system_error(file.Error(), std::generic_category());
  }
  throw ConfigFileRefused(fmt::format(
      "the file is larger than {} KiB ({} bytes), which no configuration comes near (one is a "
      "few hundred bytes), so it is not read; write it anew from config.example.json",
      kLargestConfigFile / 1024, kLargestConfigFile));
}

// Whether arrays and objects nest deeper than `limit` anywhere in `bytes`, counted outside
// strings; also after the first value or a mistake, since a file so deep anywhere is no
// configuration.
bool NestsDeeperThan(std::string_view bytes, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char byte : bytes) {
    if (escaped) {
      escaped = false;
    } else if (in_string) {
      escaped = byte == '\\';
      in_string = byte != '"';
    } else if (byte == '"') {
      in_string = true;
    } else if (byte == '[' || byte == '{') {
      if (++depth > limit) {
        return true;
      }
    } else if ((byte == ']' || byte == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

// The bytes as a stream buffer, without a copy: the JSON library's stream extraction reads one
// value and leaves what follows it unread, as the plugin always has.
class BytesBuffer : public std::streambuf {
 public:
  explicit BytesBuffer(std::string& bytes) {
    setg(bytes.data(), bytes.data(), bytes.data() + bytes.size());
  }
};

void ParseDocument(std::string& bytes, nlohmann::json& document) {
  if (NestsDeeperThan(bytes, kDeepestConfigNesting)) {
    throw ConfigFileRefused(fmt::format(
        "the file nests arrays or objects more than {} deep, which no configuration comes near "
        "(its settings are two deep), so it is not read; write it anew from config.example.json",
        kDeepestConfigNesting));
  }
  BytesBuffer buffer(bytes);
  std::istream in(&buffer);
  in >> document;
}

// As the log writes it: a path may hold what a record must not (WriteLogRecord), and check-config
// shows the server's record.
void EscapeRecord(ConfigStart& start) {
  if (start.record) {
    start.record->text = ShownText(start.record->text);
  }
}

}  // namespace

std::string ConfigFilePath() { return ArkApi::Tools::GetCurrentDir() + kConfigFileSuffix; }

bool BelowAFolderTheHostMayHaveCut(std::string_view path, std::size_t longest) {
  const std::string_view suffix = kConfigFileSuffix;
  return path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix &&
         path.size() - suffix.size() >= longest;
}

ConfigReadResult ReadConfigFrom(const std::string& path, Settings& settings,
                                nlohmann::json& document, ReadProgress* progress) {
  ReadProgress ignored;
  ReadProgress& at = progress != nullptr ? *progress : ignored;
  at = {};
  if (BelowAFolderTheHostMayHaveCut(path)) {
    return {ConfigFileState::kFolderMayBeCut, {}};
  }
  if (std::optional<ConfigReadResult> not_opened = WhyNotOpened(path)) {
    return *not_opened;
  }
  ConfigReadResult result;
  std::optional<std::string> bytes = ReadBytes(path, result);
  if (!bytes) {
    return result;
  }
  at.head = bytes->substr(0, kHeadBytes);
  ParseDocument(*bytes, document);
  bytes.reset();
  for (const Setting& setting : kSettings) {
    at.reading = &setting;
    ReadSetting(document, setting, settings);
  }
  at.reading = nullptr;
  return {};
}

ConfigStart ReadConfigForStart(const std::string& path, Settings& settings,
                               nlohmann::json& document) {
  ConfigStart start;
  ReadProgress progress;
  try {
    start.read = ReadConfigFrom(path, settings, document, &progress);
  } catch (const game::MissingMember&) {
    throw;  // the game's fault, not the file's; the start names it
  } catch (const std::exception& error) {
    // Also what is not the JSON library's: a nesting too deep for memory, a failed read.
    start.failure = std::current_exception();
    std::string record =
        ConfigFailureRecord(path, FailedSetting(progress.reading, document), error.what());
    if (const std::string advice = RefusalAdvice(error, document, progress.reading, progress.head);
        !advice.empty()) {
      record += ". " + advice;
    }
    start.record = {resident::RecordLevel::kError, std::move(record)};
    EscapeRecord(start);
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
  EscapeRecord(start);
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
  // A document or a settings' object that holds no keys fails at the object, whichever key was
  // asked for: the owner's mistake is the object, not its first key.
  if (!document.is_object()) {
    return kSettingsObject;
  }
  const char* name = ObjectName(reading->object);
  const auto object = document.find(name);
  if (object != document.end() && !object->is_object()) {
    return name;
  }
  return QualifiedKey(reading->key, reading->object);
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
    case ConfigFileState::kFolderMayBeCut:
      return fmt::format(
          "Configuration not read: the server's folder, as the plugin host names it, is {} "
          "characters long, the most the host can name, so it may be cut and {} may be another "
          "folder's file. Cradlebond starts as without a configuration file: the imprint command "
          "is off. Move the server to a folder whose full name is shorter and start the plugin "
          "again.",
          path.size() - std::string_view(kConfigFileSuffix).size(), path);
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

namespace {

constexpr const char* kCheckTheFile = "Check the file with cradlebond-sandbox check-config.";

// A whole number that follows `label` in `what`.
std::optional<std::size_t> NumberAfter(std::string_view what, std::string_view label) {
  const std::size_t at = what.find(label);
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  const char* first = what.data() + at + label.size();
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(first, what.data() + what.size(), number);
  return error == std::errc() && end != first ? std::optional(number) : std::nullopt;
}

// A key of the settings' object that is not a setting but a slip of the one that `reading`
// wanted: a letter or two off, or another letter case.
std::optional<std::string> NearKeyOf(const nlohmann::json& document, const Setting& reading) {
  const char* name = ObjectName(reading.object);
  const auto object = document.is_object() ? document.find(name) : document.end();
  if (!document.is_object() || object == document.end() || !object->is_object()) {
    return std::nullopt;
  }
  for (const auto& item : object->items()) {
    const std::string& key = item.key();
    const bool a_setting = std::any_of(kSettings.begin(), kSettings.end(), [&](const Setting& row) {
      return row.object == reading.object && key == row.key;
    });
    if (!a_setting && EditDistance(AsciiLower(key), AsciiLower(reading.key)) <= kNearEdits) {
      return key;
    }
  }
  return std::nullopt;
}

std::string SyntaxAdvice(std::string_view what) {
  const std::optional<TextPlace> place = PlaceOfSyntaxError(what);
  if (!place) {
    return std::string("The file is not valid JSON. ") + kCheckTheFile;
  }
  return fmt::format("The file is not valid JSON at line {}, column {}. {}", place->line,
                     place->column, kCheckTheFile);
}

}  // namespace

bool LooksLikeUtf16(std::string_view head) {
  if (head.rfind("\xFF\xFE", 0) == 0 || head.rfind("\xFE\xFF", 0) == 0) {
    return true;
  }
  // "{" or a space in UTF-16 has a zero byte beside it.
  return head.size() >= 2 && (head[0] == '\0') != (head[1] == '\0');
}

std::optional<TextPlace> PlaceOfSyntaxError(std::string_view what) {
  const std::optional<std::size_t> line = NumberAfter(what, "at line ");
  const std::optional<std::size_t> column = NumberAfter(what, ", column ");
  if (line && column) {
    return TextPlace{*line, *column};
  }
  return std::nullopt;
}

std::string RefusalAdvice(const std::exception& error, const nlohmann::json& document,
                          const Setting* reading, std::string_view head) {
  if (dynamic_cast<const nlohmann::json::exception*>(&error) == nullptr) {
    return {};
  }
  if (LooksLikeUtf16(head)) {
    return std::string("The file is UTF-16 (Notepad's Unicode): save it as UTF-8. ") +
           kCheckTheFile;
  }
  if (dynamic_cast<const nlohmann::json::parse_error*>(&error) != nullptr) {
    return SyntaxAdvice(error.what());
  }
  if (reading != nullptr) {
    if (const std::optional<std::string> near = NearKeyOf(document, *reading)) {
      return "The file has " + QuotedText(*near) + ": did you mean " + reading->key + "? " +
             kCheckTheFile;
    }
  }
  return kCheckTheFile;
}

}  // namespace cradlebond
