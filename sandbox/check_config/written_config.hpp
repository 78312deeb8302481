#pragma once

#include <cstddef>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.hpp"
#include "sandbox/check_config/config_types.hpp"

namespace sandbox::check_config {

// Of a longer text only its start is kept: nothing an owner means is this long, and the file
// may be as large as the disk.
inline constexpr std::size_t kKeptTextBytes = 64 * 1024;

// One member of an object that the owner wrote: its key, where the key stands, and its value
// when that is a plain value (strings, booleans, numbers, null); of an object or an array only
// the kind is kept.
struct WrittenMember {
  std::string key;
  FilePosition at;
  nlohmann::json::value_t type = nlohmann::json::value_t::null;
  nlohmann::json value;  // null for an object or an array
  // A text longer than kKeptTextBytes: `value` holds its start only.
  bool cut = false;
  // A number as the owner wrote it.
  std::string number_text;
  // Whether the value was read at all: the JSON may end between the key and its value.
  bool has_value = false;
};

// What the owner wrote in the file, read as far as the JSON is well-formed, for explaining a
// verdict; the verdict itself is always the plugin's own reader's. Only the first two levels
// are looked at, and however deep the file is nested, reading it takes no recursion.
struct WrittenConfig {
  // The kind of the first JSON value; discarded when the file holds none before an error.
  nlohmann::json::value_t top_type = nlohmann::json::value_t::discarded;
  FilePosition top_at;
  // The members of the top-level object, in the file's order.
  std::vector<WrittenMember> top_members;
  // The members of each top-level member that is an object whose key is meant as one of the
  // settings' objects, "General" or "Messages" (in any letter case, or misspelt as NamedObject
  // says), in the file's order, each with the index of the top-level member it is in.
  struct ObjectMember {
    std::size_t in_top_member;
    WrittenMember member;
  };
  std::vector<ObjectMember> object_members;
  // The system's reason when the file could not be read to its end.
  std::optional<std::string> read_error;
  // The count of bytes read when the JSON stopped being well-formed; none when it was to its end.
  std::optional<std::size_t> stopped_after;
  // Where something other than space follows the first value, which the plugin never reads.
  std::optional<FilePosition> rest_at;
};

// Reads the file's bytes from `in` as the plugin's reader does: one JSON value, a byte-order
// mark skipped, whatever follows the value unread. Holds no more of the file than what it keeps.
WrittenConfig ReadWrittenConfig(std::istream& in);
WrittenConfig ReadWrittenConfig(const std::string& text);

// The position of byte `offset` of `text`.
FilePosition PositionOf(const std::string& text, std::size_t offset);

// Whether two keys are the same but for ASCII letter case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The settings' object that a top-level key names as an owner may have typed it: exactly, in
// another letter case, or a letter or two off ("Genral", "Message").
std::optional<cradlebond::SettingsObject> NamedObject(std::string_view key);

// The last top-level member of exactly this key: the one the reader keeps.
const WrittenMember* LastTop(const WrittenConfig& written, std::string_view key);

// The index of the top-level settings' object that the reader uses.
std::optional<std::size_t> ObjectIndex(const WrittenConfig& written,
                                       cradlebond::SettingsObject object);

// The member of the settings' object that the reader uses, of exactly this key, if it is an
// object.
const WrittenMember* LastSetting(const WrittenConfig& written, std::string_view key,
                                 cradlebond::SettingsObject object);
const WrittenMember* LastSetting(const WrittenConfig& written, const cradlebond::Setting& setting);

// Where a remark about a setting goes: its key, else its object, else the file's value.
FilePosition SettingPlace(const WrittenConfig& written, const cradlebond::Setting& setting);

}  // namespace sandbox::check_config
