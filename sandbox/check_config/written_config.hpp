#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <memory>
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

// The first few of many entries of a kind, in the file's order, and how many there are: a
// file may hold a million of them, and the owner is shown a few and the count of the rest.
template <class Entry>
struct FirstFew {
  std::vector<Entry> first;  // those shown, and the first of the rest, where the rest start
  std::size_t count = 0;

  void Add(Entry entry) {
    if (first.size() <= kShownOfAKind) {
      first.push_back(std::move(entry));
    }
    ++count;
  }
};

// A key the owner wrote and where it stands.
struct KeyAt {
  std::string key;
  FilePosition at;
};

// A member that is kept once and may be looked at in several roles.
using KeptMember = std::shared_ptr<const WrittenMember>;

// A setting given again in the object the reader uses: the earlier member, and the line of the
// next one of its key, where the later value is the one that counts.
struct GivenAgain {
  std::size_t order;  // of the earlier member among the objects' members, the file's order
  const cradlebond::Setting* setting;
  FilePosition at;
  std::size_t next_line;
};

// What the top-level member of a settings' object's exact name holds that the reader uses:
// the last one of that name.
struct WrittenObject {
  KeptMember member;
  // Where each member of the same name before it stands: the reader does not read them.
  FirstFew<FilePosition> before;
  // Its keys that name none of the object's settings.
  FirstFew<KeyAt> unknown;
  // The first few settings given again, in the file's order; they are found in the order of
  // the later member, so the few are kept sorted.
  std::vector<GivenAgain> again;
  std::size_t again_count = 0;
  // The last member of each of the object's settings, by the setting's row in
  // cradlebond::kSettings: the value the reader uses, with its order among the members.
  struct Last {
    std::size_t order = 0;
    KeptMember member;
  };
  std::array<Last, cradlebond::kSettings.size()> last{};
};

// Where the owner wrote a setting though not as the reader takes it, the last of each kind and
// the last that the suggestion can keep (see ReadWrittenConfig).
struct WrittenElsewhere {
  struct Kind {
    KeptMember last;
    KeptMember last_kept;
  };
  Kind any_case;  // in an object meant as the setting's, the key in any letter case
  Kind misspelt;  // there, under a key of a letter or two off
  Kind outside;   // at the top level, the key in any letter case
};

// What the owner wrote in the file, read as far as the JSON is well-formed, for explaining a
// verdict; the verdict itself is always the plugin's own reader's. Only the first two levels
// are looked at, and however deep the file is nested, reading it takes no recursion. However
// many keys the file has, only those that can be shown are kept, and of the rest the count.
struct WrittenConfig {
  // The kind of the first JSON value; discarded when the file holds none before an error.
  nlohmann::json::value_t top_type = nlohmann::json::value_t::discarded;
  FilePosition top_at;
  // By cradlebond::SettingsObject.
  std::array<WrittenObject, cradlebond::kSettingsObjects.size()> objects{};
  // The top-level keys that are no settings' object's exact name.
  FirstFew<KeyAt> unread_top;
  // By the setting's row in cradlebond::kSettings; only filled for the suggestion.
  std::array<WrittenElsewhere, cradlebond::kSettings.size()> elsewhere{};
  // The system's reason when the file could not be read to its end.
  std::optional<std::string> read_error;
  // The count of bytes read when the JSON stopped being well-formed; none when it was to its end.
  std::optional<std::size_t> stopped_after;
  // Where something other than space follows the first value, which the plugin never reads.
  std::optional<FilePosition> rest_at;
};

// Whether the suggestion can keep what a member holds as the setting's value.
using KeepsValue = bool (*)(const cradlebond::Setting& setting, const WrittenMember& member);

// Reads the file's bytes from `in` as the plugin's reader does: one JSON value, a byte-order
// mark skipped, whatever follows the value unread. Holds no more of the file than what it keeps.
// With `keeps`, also fills `elsewhere` for the suggestion.
WrittenConfig ReadWrittenConfig(std::istream& in, KeepsValue keeps = nullptr);
WrittenConfig ReadWrittenConfig(const std::string& text, KeepsValue keeps = nullptr);

// The position of byte `offset` of `text`.
FilePosition PositionOf(const std::string& text, std::size_t offset);

// Whether two keys are the same but for ASCII letter case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The settings' object that a top-level key names as an owner may have typed it: exactly, in
// another letter case, or a letter or two off ("Genral", "Message").
std::optional<cradlebond::SettingsObject> NamedObject(std::string_view key);

// The row of a setting in cradlebond::kSettings, by which WrittenConfig keeps what concerns it.
std::size_t RowOf(const cradlebond::Setting& setting);

// What the file holds for one of the settings' objects.
const WrittenObject& ObjectOf(const WrittenConfig& written, cradlebond::SettingsObject object);

// The last top-level member of the object's exact name: the one the reader keeps.
const WrittenMember* LastObject(const WrittenConfig& written, cradlebond::SettingsObject object);

// The member of the settings' object that the reader uses, of exactly this key, if it is an
// object.
const WrittenMember* LastSetting(const WrittenConfig& written, std::string_view key,
                                 cradlebond::SettingsObject object);
const WrittenMember* LastSetting(const WrittenConfig& written, const cradlebond::Setting& setting);

// Where a remark about a setting goes: its key, else its object, else the file's value.
FilePosition SettingPlace(const WrittenConfig& written, const cradlebond::Setting& setting);

}  // namespace sandbox::check_config
