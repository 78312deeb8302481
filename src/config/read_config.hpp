#pragma once

#include <cstddef>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.hpp"
#include "platform/host_folder.hpp"
#include "resident/record_level.hpp"

namespace cradlebond {

// Where the plugin's configuration file lives below the host's current directory.
inline constexpr const char* kConfigFileSuffix = "/ArkApi/Plugins/Cradlebond/config.json";

// The host's current directory followed by kConfigFileSuffix.
std::string ConfigFilePath();

// A configuration is a few hundred bytes, its settings two levels deep. A file far beyond
// either is refused before it is parsed: parsing it could cost the server's process gigabytes,
// and a failed allocation inside the JSON library's destructors ends the process.
inline constexpr std::size_t kLargestConfigFile = 64 * 1024;
inline constexpr std::size_t kDeepestConfigNesting = 64;

// A file refused for its size or its nesting (kLargestConfigFile, kDeepestConfigNesting); its
// text says which, for the record.
class ConfigFileRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value of the right JSON type that its setting cannot hold: a text longer than its row allows
// (Setting::longest), a number outside its range (Setting::most). Its text says why and what to
// write, for the record, which names the setting.
class SettingRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What became of the file when the settings were not taken from it. None of these is an error:
// the settings keep their values. Only an absent file is what an owner may well mean.
enum class ConfigFileState {
  kRead,             // the file was read into the settings
  kAbsent,           // nothing at the path
  kNotARegularFile,  // something at the path that is no file; never opened
  kUnreadable,       // a file, or what the system could not tell, that could not be opened
  kFolderMayBeCut,   // the host's folder is as long as it can name: never looked at
};

struct ConfigReadResult {
  ConfigFileState state = ConfigFileState::kRead;
  // kNotARegularFile: what is there ("a folder", "a FIFO", ...); kUnreadable: the system's
  // reason. Empty otherwise.
  std::string detail;
};

// Whether `path` is the plugin's file below a folder whose name is as long as the host can hand
// a plugin (platform::kLongestHostFolder): the host may have cut a longer one, and the file
// below the cut name is another folder's, which the plugin must not take for its own.
bool BelowAFolderTheHostMayHaveCut(std::string_view path,
                                   std::size_t longest = platform::kLongestHostFolder);

// Reads the file at `path` into `settings`, through `document`. The plugin's file below a folder
// the host may have cut is not looked at. A path that holds no regular
// file is never read, since reading a FIFO or a device may block for good: it is not opened
// when it is seen as such before, and its open never waits when it was put there since. It
// changes nothing, as does a file that cannot be opened, and the result says which. A file
// larger or deeper than a configuration ever is ends the read with ConfigFileRefused, before
// it is parsed. Otherwise each setting is stored as soon as it has been read, and the first
// bad value ends the read with the JSON library's exception (parse_error, type_error or
// out_of_range), the file closed. A file that opens but cannot be read ends it with a
// std::system_error of the system's reason.
// `progress`, when given, is left at the row being read when the read ended (null when it ended
// before the first key), with the file's first bytes.
struct ReadProgress {
  const Setting* reading = nullptr;
  std::string head;  // at most kHeadBytes
};
inline constexpr std::size_t kHeadBytes = 2;
ConfigReadResult ReadConfigFrom(const std::string& path, Settings& settings,
                                nlohmann::json& document, ReadProgress* progress = nullptr);

// A record of the plugin's log.
struct ConfigRecord {
  resident::RecordLevel level;
  std::string text;
};

// A value the plugin starts with that cannot work as the owner likely meant: a warning of the
// start, which check-config shows at the setting.
struct ValueWarning {
  const Setting* setting;
  std::string text;
};

// What a start makes of the file at `path`: the settings read, the one record the start
// writes about the file, if any, and the warnings on the values it starts with. The server and
// check-config both take their records from here.
struct ConfigStart {
  ConfigReadResult read;
  std::exception_ptr failure;  // what ended the read, which ends the start; null when none
  std::optional<ConfigRecord> record;
  std::vector<ValueWarning> value_warnings;  // of a file that was read
};
ConfigStart ReadConfigForStart(const std::string& path, Settings& settings,
                               nlohmann::json& document);

// The start's reading of the plugin's own file (ConfigFilePath) into PluginSettings.
ConfigStart ReadConfig();

// What a read that ended at `reading` (ReadConfigFrom) failed at, as the record names it:
// "General.KEY", or "General" when `document` or its "General" is a value without keys; empty
// when the read ended before the first key.
std::string FailedSetting(const Setting* reading, const nlohmann::json& document);

// The error record of a start that the configuration file ends: the file's path, what the read
// failed at (FailedSetting; empty for a file that could not be parsed or read) and the failure's
// text `what`. The reader quotes the file, so a huge or hostile bad file would make a huge
// record or one that acts on a terminal; the text is quoted as records quote outside text
// (QuotedInRecord: escaped, its start kept, cut to a few kilobytes and the cut marked).
std::string ConfigFailureRecord(const std::string& path, std::string_view setting,
                                std::string_view what);

// What to do about a file the reader refused with the JSON library's `error`, sentences that
// follow the refusal's record: for a file of UTF-16 (by its first bytes, `head`), to save it as
// UTF-8; for a syntax error, its line and column; for a setting missing while a key of a near name
// stands beside it in `document`, that key; and in each case to check the file with check-config.
// Empty for a failure that is not the JSON library's.
std::string RefusalAdvice(const std::exception& error, const nlohmann::json& document,
                          const Setting* reading, std::string_view head);

// Whether a file's first bytes are UTF-16's: its byte-order mark, or the zero byte beside an
// ASCII character.
bool LooksLikeUtf16(std::string_view head);

// The line and column (from 1) that the JSON library's syntax error `what` names.
struct TextPlace {
  std::size_t line;
  std::size_t column;
};
std::optional<TextPlace> PlaceOfSyntaxError(std::string_view what);

// The warning record for a configuration file that is there but was not read, or nullopt when
// it was read. An absent file has its own warning, MissingConfigWarning.
std::optional<std::string> ConfigFileWarning(const std::string& path,
                                             const ConfigReadResult& result);

// The warning for no file at `path`, naming the files of a near name in its folder
// (NearFileNames), which is most often what the owner meant to be the file.
std::string MissingConfigWarning(const std::string& path);

// Files in the folder of `path` whose names are near its own: another letter case, an extension
// added (an editor's ".txt", which Windows hides), or a letter or two off. At most a few, sorted.
std::vector<std::string> NearFileNames(const std::string& path);

// The warning record for a start without a command word; `path` is where the file is expected.
std::string NoCommandWordWarning(const std::string& path);

// What a command word starts with so that no sentence does.
inline constexpr char kCommandMark = '/';

// The warnings that `settings` give, in the table's order: the group rule on without a group;
// a command word that holds a blank or a character that does not show, anywhere (the host
// matches a message by its first word, and players type what they see), or that does not start
// with kCommandMark (the host hands the plugin every message that starts with the word). None
// on an empty word, which has a record of its own (NoCommandWordWarning).
std::vector<ValueWarning> ValueWarnings(const Settings& settings);

}  // namespace cradlebond
