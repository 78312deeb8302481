#include "sandbox/check_config/suggested_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "config/settings.hpp"
#include "host/text_units.hpp"
#include "sandbox/check_config/config_settings.hpp"
#include "sandbox/check_config/config_slips.hpp"
#include "sandbox/check_config/shown_value.hpp"
#include "sandbox/check_config/text_encoding.hpp"

namespace sandbox::check_config {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The file's text in UTF-8, whatever its editor saved it in.
std::string Decoded(std::string text) {
  if (LooksLikeUtf16(text)) {
    return Utf16ToUtf8(text);
  }
  if (FirstNonUtf8(text) != std::string::npos) {
    return Windows1252ToUtf8(text);
  }
  return text;
}

// Whether a member stands in an object meant as `object`.
bool InObject(const WrittenConfig& written, const WrittenConfig::ObjectMember& entry,
              cradlebond::SettingsObject object) {
  return NamedObject(written.top_members[entry.in_top_member].key) == object;
}

// Where the owner wrote a setting, the likeliest first: in its object, under a key or in an
// object of another letter case or spelling, under a misspelt key there, outside the objects.
std::vector<const WrittenMember*> Candidates(const WrittenConfig& written,
                                             const cradlebond::Setting& setting) {
  const char* key = setting.key;
  std::vector<const WrittenMember*> found;
  if (const WrittenMember* exact = LastSetting(written, setting)) {
    found.push_back(exact);
  }
  for (auto it = written.object_members.rbegin(); it != written.object_members.rend(); ++it) {
    if (InObject(written, *it, setting.object) && SameIgnoringCase(it->member.key, key) &&
        (found.empty() || &it->member != found.front())) {
      found.push_back(&it->member);
    }
  }
  for (auto it = written.object_members.rbegin(); it != written.object_members.rend(); ++it) {
    if (InObject(written, *it, setting.object) && !SameIgnoringCase(it->member.key, key) &&
        NearestSetting(it->member.key, setting.object) == key) {
      found.push_back(&it->member);
    }
  }
  for (auto it = written.top_members.rbegin(); it != written.top_members.rend(); ++it) {
    if (SameIgnoringCase(it->key, key)) {
      found.push_back(&*it);
    }
  }
  return found;
}

std::optional<bool> AsBoolean(const WrittenMember& member) {
  if (member.type == json::value_t::boolean) {
    return member.value.get<bool>();
  }
  if (member.type == json::value_t::string) {
    const std::string& text = member.value.get_ref<const std::string&>();
    for (const char* on : {"true", "yes", "on"}) {
      if (SameIgnoringCase(text, on)) {
        return true;
      }
    }
    for (const char* off : {"false", "no", "off"}) {
      if (SameIgnoringCase(text, off)) {
        return false;
      }
    }
  }
  if (member.type == json::value_t::number_integer ||
      member.type == json::value_t::number_unsigned) {
    if (member.number_text == "1" || member.number_text == "0") {
      return member.number_text == "1";
    }
  }
  return std::nullopt;
}

std::optional<std::string> AsText(const WrittenMember& member) {
  if (member.type == json::value_t::string && !member.cut) {
    // The plugin would cut the text at a U+0000; the owner meant the text without it.
    std::string value = member.value.get<std::string>();
    value.erase(std::remove(value.begin(), value.end(), '\0'), value.end());
    return value;
  }
  if (!member.number_text.empty()) {
    return member.number_text;
  }
  return std::nullopt;
}

std::optional<ordered_json> Kept(const cradlebond::Setting& setting, const WrittenMember& member) {
  if (setting.type == json::value_t::boolean) {
    const std::optional<bool> value = AsBoolean(member);
    return value ? std::optional<ordered_json>(*value) : std::nullopt;
  }
  const std::optional<std::string> value = AsText(member);
  return value ? std::optional<ordered_json>(*value) : std::nullopt;
}

// `stopped_on`: the line from which the file could not be read even as repaired, if any.
std::string WhyNotKept(const std::vector<const WrittenMember*>& candidates,
                       std::optional<std::size_t> stopped_on) {
  const bool read = !candidates.empty() && candidates.front()->has_value;
  if (!read && stopped_on) {
    return fmt::format("could not be read: the file is not JSON from line {} on", *stopped_on);
  }
  if (!read) {
    return "was missing";
  }
  const WrittenMember& first = *candidates.front();
  if (first.cut) {
    return "was too long to keep";
  }
  const bool kept_kind = first.type != json::value_t::object && first.type != json::value_t::array;
  return "was unreadable (the file has " +
         (kept_kind ? ShownJson(first.value)
                    : std::string(first.type == json::value_t::object ? "an object" : "a list")) +
         ")";
}

// The line where the reading stopped, when it stopped before the end of the text: what followed
// there was never read, so it cannot be called missing.
std::optional<std::size_t> StoppedOn(const WrittenConfig& read, const std::string& text) {
  if (!read.stopped_after) {
    return std::nullopt;
  }
  const std::size_t failed = *read.stopped_after == 0 ? 0 : *read.stopped_after - 1;
  if (text.find_first_not_of(" \t\r\n", failed) == std::string::npos) {
    return std::nullopt;
  }
  return PositionOf(text, failed).line;
}

// A text longer than its setting allows keeps its first characters, so that the suggested file
// starts; the note says so.
std::optional<ConfigProblem> CutToFit(const cradlebond::Setting& setting, ordered_json& value,
                                      const FilePosition& at) {
  if (setting.longest == 0 || !value.is_string()) {
    return std::nullopt;
  }
  std::string& text = value.get_ref<std::string&>();
  const std::size_t characters = CharactersIn(text);
  if (characters <= setting.longest) {
    return std::nullopt;
  }
  std::size_t end = 0;
  for (std::size_t kept = 0; end < text.size(); ++end) {
    if (!IsUtf8Continuation(text[end]) && kept++ == setting.longest) {
      break;
    }
  }
  text.resize(end);
  const std::string name = cradlebond::QualifiedKey(setting.key, setting.object);
  return ConfigProblem{at, Severity::kNote,
                       fmt::format("cut: {} was {} characters long; the suggested file keeps its "
                                   "first {}",
                                   name, characters, setting.longest),
                       "", name};
}

}  // namespace

Suggestion SuggestedConfig(std::string text, const WrittenConfig& written) {
  Suggestion suggestion;
  ReadThrough read = ReadThroughSlips(Decoded(std::move(text)));
  const WrittenConfig intended = ReadWrittenConfig(read.text);
  const std::optional<std::size_t> stopped_on = StoppedOn(intended, read.text);
  read.text = std::string();
  suggestion.read_through = std::move(read.notes);
  ordered_json file = ordered_json::object();
  bool any_kept = false;
  for (const cradlebond::Setting& setting : cradlebond::kSettings) {
    const std::vector<const WrittenMember*> candidates = Candidates(intended, setting);
    std::optional<ordered_json> value;
    for (auto it = candidates.begin(); it != candidates.end() && !value; ++it) {
      value = Kept(setting, **it);
    }
    any_kept = any_kept || value.has_value();
    if (value) {
      if (std::optional<ConfigProblem> cut =
              CutToFit(setting, *value, SettingPlace(written, setting))) {
        suggestion.filled_in.push_back(std::move(*cut));
      }
    }
    if (!value && setting.presence == cradlebond::Presence::kOptional) {
      continue;  // a file without it means its default
    }
    if (!value) {
      const std::string filled = FilledIn(setting);
      value = ordered_json::parse(filled);
      const std::string name = cradlebond::QualifiedKey(setting.key, setting.object);
      suggestion.filled_in.push_back({SettingPlace(written, setting), Severity::kNote,
                                      fmt::format("filled in: {} {}; the suggested file has {}",
                                                  name, WhyNotKept(candidates, stopped_on), filled),
                                      "", name});
    }
    file[cradlebond::ObjectName(setting.object)][setting.key] = std::move(*value);
  }
  if (!any_kept) {
    return {};
  }
  suggestion.file = std::move(file);
  return suggestion;
}

}  // namespace sandbox::check_config
