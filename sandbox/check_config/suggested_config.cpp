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

// Whether the file's text is in another encoding than UTF-8, as its editor saved it.
bool InOtherEncoding(const std::string& text) {
  return LooksLikeUtf16(text) || FirstNonUtf8(text) != std::string::npos;
}

// The file's text in UTF-8, whatever its editor saved it in.
std::string Decoded(const std::string& text) {
  return LooksLikeUtf16(text) ? Utf16ToUtf8(text) : Windows1252ToUtf8(text);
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

// A number the reader takes, also one written in quotes; one out of range is not guessed at.
std::optional<ordered_json> AsNumber(const cradlebond::Setting& setting,
                                     const WrittenMember& member) {
  json value = member.value;
  if (member.type == json::value_t::string && !member.cut) {
    value = json::parse(member.value.get_ref<const std::string&>(), nullptr, false);
  }
  if (!Fits(setting, value.type(), value)) {
    return std::nullopt;
  }
  return ordered_json(value.get<std::int64_t>());
}

std::optional<ordered_json> Kept(const cradlebond::Setting& setting, const WrittenMember& member) {
  if (setting.type == json::value_t::number_integer) {
    return AsNumber(setting, member);
  }
  if (setting.type == json::value_t::boolean) {
    const std::optional<bool> value = AsBoolean(member);
    return value ? std::optional<ordered_json>(*value) : std::nullopt;
  }
  const std::optional<std::string> value = AsText(member);
  return value ? std::optional<ordered_json>(*value) : std::nullopt;
}

// Where the owner wrote a setting, the likeliest first: in its object, under a key or in an
// object of another letter case or spelling, under a misspelt key there, outside the objects.
// The first of them, and the first value of them that can be kept.
struct Found {
  const WrittenMember* first = nullptr;
  std::optional<ordered_json> value;
};

Found FindSetting(const WrittenConfig& written, const cradlebond::Setting& setting) {
  const WrittenElsewhere& elsewhere = written.elsewhere[RowOf(setting)];
  Found found;
  found.first = LastSetting(written, setting);
  if (found.first != nullptr) {
    found.value = Kept(setting, *found.first);
  }
  for (const WrittenElsewhere::Kind* kind :
       {&elsewhere.any_case, &elsewhere.misspelt, &elsewhere.outside}) {
    if (found.first == nullptr) {
      found.first = kind->last.get();
    }
    if (!found.value && kind->last_kept) {
      found.value = Kept(setting, *kind->last_kept);
    }
  }
  return found;
}

// `stopped_on`: the line from which the file could not be read even as repaired, if any.
std::string WhyNotKept(const WrittenMember* first, std::optional<std::size_t> stopped_on) {
  const bool read = first != nullptr && first->has_value;
  if (!read && stopped_on) {
    return fmt::format("could not be read: the file is not JSON from line {} on", *stopped_on);
  }
  if (!read) {
    return "was missing";
  }
  if (first->cut) {
    return "was too long to keep";
  }
  const bool kept_kind =
      first->type != json::value_t::object && first->type != json::value_t::array;
  return "was unreadable (the file has " +
         (kept_kind ? ShownJson(first->value)
                    : std::string(first->type == json::value_t::object ? "an object" : "a list")) +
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

bool SuggestionKeeps(const cradlebond::Setting& setting, const WrittenMember& member) {
  return Kept(setting, member).has_value();
}

Suggestion SuggestedConfig(std::string text, const WrittenConfig& written) {
  Suggestion suggestion;
  ReadThrough read =
      InOtherEncoding(text) ? ReadThroughSlips(Decoded(text)) : ReadThroughSlips(text);
  // What was meant is read again only where it is not what was written.
  const bool as_written = read.text == text;
  text = std::string();
  std::optional<WrittenConfig> meant;
  if (!as_written) {
    meant = ReadWrittenConfig(read.text, SuggestionKeeps);
  }
  const WrittenConfig& intended = as_written ? written : *meant;
  const std::optional<std::size_t> stopped_on = StoppedOn(intended, read.text);
  read.text = std::string();
  suggestion.read_through = std::move(read.notes);
  ordered_json file = ordered_json::object();
  bool any_kept = false;
  for (const cradlebond::Setting& setting : cradlebond::kSettings) {
    Found found = FindSetting(intended, setting);
    std::optional<ordered_json>& value = found.value;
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
      suggestion.filled_in.push_back(
          {SettingPlace(written, setting), Severity::kNote,
           fmt::format("filled in: {} {}; the suggested file has {}", name,
                       WhyNotKept(found.first, stopped_on), filled),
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
