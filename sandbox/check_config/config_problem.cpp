#include "sandbox/check_config/config_problem.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "config/settings.hpp"
#include "sandbox/check_config/config_settings.hpp"
#include "sandbox/check_config/config_syntax.hpp"
#include "sandbox/check_config/shown_value.hpp"

namespace sandbox::check_config {
namespace {

using cradlebond::QualifiedKey;
using nlohmann::json;

const cradlebond::Setting& Row(FString cradlebond::Settings::*field) {
  return cradlebond::SettingOf(field);
}

// The setting whose name this is but for letter case; none when it names none.
const std::string* SettingInAnyCase(std::string_view key) {
  const auto found =
      std::find_if(SettingNames().begin(), SettingNames().end(),
                   [key](const std::string& name) { return SameIgnoringCase(key, name); });
  return found == SettingNames().end() ? nullptr : &*found;
}

// Of an object or a list that was not kept, only its kind can be told.
std::string Described(json::value_t type, const json& value) {
  if (value.is_null() && type == json::value_t::object) {
    return "an object";
  }
  if (value.is_null() && type == json::value_t::array) {
    return "a list";
  }
  return ShownJson(value);
}

bool IsContainerOtherThanObject(const WrittenMember* general) {
  return general != nullptr && general->type != json::value_t::object &&
         general->type != json::value_t::null;
}

// Whether the reader finds the settings where it looks, else a note on why not.
std::optional<ConfigProblem> ShapeNote(const WrittenConfig& written, const ReaderRefusal& refusal) {
  if (written.top_type != json::value_t::object) {
    return ConfigProblem{
        written.top_at, Severity::kNote,
        "the file must hold one JSON object with the settings in its "
        "\"General\" object; it holds " +
            (refusal.top_shown.empty() ? Described(written.top_type, json()) : refusal.top_shown)};
  }
  const WrittenMember* general = LastTop(written, cradlebond::kSettingsObject);
  if (IsContainerOtherThanObject(general)) {
    return ConfigProblem{
        general->at, Severity::kNote,
        "\"General\" must be an object holding the four settings; the file "
        "has " +
            refusal.general_shown.value_or(Described(general->type, general->value)),
        "", cradlebond::kSettingsObject};
  }
  return std::nullopt;
}

std::vector<ConfigProblem> SettingNotes(const WrittenConfig& written,
                                        const ReaderRefusal& refusal) {
  if (std::optional<ConfigProblem> shape = ShapeNote(written, refusal)) {
    return {*shape};
  }
  std::vector<ConfigProblem> out;
  for (const cradlebond::Setting& setting : cradlebond::kSettings) {
    const WrittenMember* member = LastSetting(written, setting.key);
    const std::string name = QualifiedKey(setting.key);
    if (member == nullptr && setting.presence == cradlebond::Presence::kOptional) {
      continue;
    }
    if (member == nullptr || member->type == json::value_t::null) {
      out.push_back({SettingPlace(written, setting.key), Severity::kNote,
                     fmt::format("{} is {}", name, member == nullptr ? "missing" : "null"),
                     "it must be " + Wanted(setting), name});
    } else if (member->type != setting.type) {
      out.push_back({member->at, Severity::kNote, name + " must be " + Wanted(setting),
                     "the file has " + Described(member->type, member->value), name});
    }
  }
  return out;
}

// Where the reader's error about the settings belongs: the first setting it could not take,
// and that setting's name.
ConfigProblem SettingError(const WrittenConfig& written, const std::string& what) {
  ConfigProblem error{written.top_at, Severity::kError, CutText(what, kShownErrorBytes)};
  if (written.top_type != json::value_t::object) {
    return error;
  }
  const WrittenMember* general = LastTop(written, cradlebond::kSettingsObject);
  if (IsContainerOtherThanObject(general)) {
    error.at = general->at;
    error.setting = cradlebond::kSettingsObject;
    return error;
  }
  for (const cradlebond::Setting& setting : cradlebond::kSettings) {
    const WrittenMember* member = LastSetting(written, setting.key);
    const bool may_be_absent = setting.presence == cradlebond::Presence::kOptional;
    if (member == nullptr ? !may_be_absent : member->type != setting.type) {
      error.at = SettingPlace(written, setting.key);
      error.setting = QualifiedKey(setting.key);
      return error;
    }
  }
  return error;
}

ConfigProblem TopLevelMistake(const WrittenMember& member) {
  const std::string key = QuotedText(member.key);
  if (SameIgnoringCase(member.key, cradlebond::kSettingsObject)) {
    return {member.at, Severity::kWarning,
            key + " is not read: the plugin reads \"General\", in exactly this letter case",
            "rename it"};
  }
  if (SettingInAnyCase(member.key) != nullptr) {
    return {member.at, Severity::kWarning,
            key + " is outside \"General\", where the plugin does not look",
            "move it into \"General\""};
  }
  if (NamesGeneral(member.key)) {
    return {member.at, Severity::kWarning, key + " is not read: the plugin reads only \"General\"",
            "did you mean \"General\"?"};
  }
  return {member.at, Severity::kWarning, key + " is not read: the plugin reads only \"General\"",
          "remove it, or move what it holds into \"General\""};
}

void TopLevelMistakes(const WrittenConfig& written, std::vector<ConfigProblem>& out) {
  const std::optional<std::size_t> general = GeneralIndex(written);
  OfAKind unread("keys outside \"General\" that are not read");
  OfAKind again("\"General\" objects given again");
  for (std::size_t i = 0; i < written.top_members.size(); ++i) {
    const WrittenMember& member = written.top_members[i];
    if (member.key != cradlebond::kSettingsObject) {
      unread.Add(member.at, [&] { return TopLevelMistake(member); });
    } else if (general && i != *general) {
      again.Add(member.at, [&] {
        return ConfigProblem{member.at, Severity::kWarning,
                             fmt::format("\"General\" is given again at line {}; the plugin "
                                         "reads only the later one",
                                         written.top_members[*general].at.line),
                             "", cradlebond::kSettingsObject};
      });
    }
  }
  unread.MoveTo(out);
  again.MoveTo(out);
}

// A setting given again later in the same "General": the later value counts.
std::optional<ConfigProblem> GivenAgain(const WrittenConfig& written, std::size_t index,
                                        std::size_t general) {
  const WrittenMember& member = written.general_members[index].member;
  for (std::size_t later = index + 1; later < written.general_members.size(); ++later) {
    const WrittenConfig::GeneralMember& other = written.general_members[later];
    if (other.in_top_member == general && other.member.key == member.key) {
      return ConfigProblem{member.at, Severity::kWarning,
                           fmt::format("{} is given again at line {}; the plugin uses the later "
                                       "value",
                                       QualifiedKey(member.key), other.member.at.line),
                           "", QualifiedKey(member.key)};
    }
  }
  return std::nullopt;
}

// A text that the plugin cuts at its U+0000.
std::optional<ConfigProblem> CutByZero(const WrittenConfig& written, const WrittenMember& member) {
  if (member.type != json::value_t::string || LastSetting(written, member.key) != &member) {
    return std::nullopt;
  }
  const std::string& value = member.value.get_ref<const std::string&>();
  const std::size_t zero = value.find('\0');
  if (zero == std::string::npos) {
    return std::nullopt;
  }
  const std::string kept = QuotedText(value.substr(0, zero));
  return ConfigProblem{member.at, Severity::kWarning,
                       fmt::format("{} holds the character U+0000 (\\u0000) after {}, and the "
                                   "plugin's text ends there: it uses {}",
                                   QualifiedKey(member.key), kept, kept),
                       "remove the \\u0000", QualifiedKey(member.key)};
}

ConfigProblem UnknownSetting(const WrittenMember& member) {
  const std::string key = QualifiedKey(CutText(member.key));
  if (const std::string* other_case = SettingInAnyCase(member.key)) {
    return {member.at, Severity::kWarning, key + " is not read",
            fmt::format("write {}, in exactly this letter case", *other_case)};
  }
  if (const std::optional<std::string> nearest = NearestSetting(member.key)) {
    return {member.at, Severity::kWarning, key + " is not a setting and is not read",
            fmt::format("did you mean {}?", *nearest)};
  }
  return {member.at, Severity::kWarning, key + " is not a setting and is not read",
          "the settings are " + AllKeys()};
}

void SettingMistakes(const WrittenConfig& written, std::vector<ConfigProblem>& out) {
  const std::optional<std::size_t> general = GeneralIndex(written);
  OfAKind unknown("keys in \"General\" that are not settings");
  OfAKind again("settings given again");
  for (std::size_t i = 0; i < written.general_members.size(); ++i) {
    const WrittenConfig::GeneralMember& entry = written.general_members[i];
    if (!general || entry.in_top_member != *general) {
      continue;  // inside a "General" that is not read, which has its own line
    }
    const WrittenMember& member = entry.member;
    if (std::find(SettingNames().begin(), SettingNames().end(), member.key) ==
        SettingNames().end()) {
      unknown.Add(member.at, [&] { return UnknownSetting(member); });
      continue;
    }
    if (std::optional<ConfigProblem> repeated = GivenAgain(written, i, *general)) {
      again.Add(repeated->at, [&] { return std::move(*repeated); });
    }
    // Only the value the plugin uses is looked at: at most one a setting.
    if (std::optional<ConfigProblem> cut = CutByZero(written, member)) {
      out.push_back(std::move(*cut));
    }
  }
  unknown.MoveTo(out);
  again.MoveTo(out);
}

// What the plugin's reader warns of stands at the setting it concerns, in the plugin's words,
// so that the check says what the server's log will.
ConfigProblem PluginWarning(const WrittenConfig& written, const cradlebond::ValueWarning& warning) {
  return ConfigProblem{SettingPlace(written, warning.setting->key), Severity::kWarning,
                       warning.text, "", QualifiedKey(warning.setting->key)};
}

// An empty word has the plugin's record about the file, which the check shows as its record.
std::optional<ConfigProblem> EmptyCommandWord(const WrittenConfig& written,
                                              const std::string& word) {
  const cradlebond::Setting& row = Row(&cradlebond::Settings::ImprintCommand);
  if (!word.empty()) {
    return std::nullopt;
  }
  const std::string setting = QualifiedKey(row.key);
  const bool written_down = LastSetting(written, row.key) != nullptr;
  return ConfigProblem{SettingPlace(written, row.key), Severity::kWarning,
                       setting + " is " + (written_down ? "empty" : "missing") +
                           ": the plugin then registers no chat command and writes a warning "
                           "to the server's log, and no one can imprint",
                       "set it to the word players type, such as " + std::string(row.example),
                       setting};
}

}  // namespace

std::vector<ConfigProblem> ExplainRefusal(const std::string& text, const WrittenConfig& written,
                                          const ReaderRefusal& refusal,
                                          std::optional<MarkedLine>& marked) {
  switch (refusal.kind) {
    case ReaderRefusal::Kind::kSyntax:
      return ExplainSyntax(text, refusal.what, marked);
    case ReaderRefusal::Kind::kNumber:
      return {{PlaceOfNumber(text, refusal.what), Severity::kError,
               CutText(refusal.what, kShownErrorBytes)},
              {std::nullopt, Severity::kNote, "a number in the file is too large to be read",
               "write a smaller one"}};
    case ReaderRefusal::Kind::kRead:
    case ReaderRefusal::Kind::kBounds:
    case ReaderRefusal::Kind::kOther:
      return {{std::nullopt, Severity::kError, CutText(refusal.what, kShownErrorBytes)}};
    case ReaderRefusal::Kind::kSettings:
      break;
  }
  std::vector<ConfigProblem> out{SettingError(written, refusal.what)};
  std::vector<ConfigProblem> notes = SettingNotes(written, refusal);
  out.insert(out.end(), notes.begin(), notes.end());
  return out;
}

std::vector<ConfigProblem> LikelyMistakes(const WrittenConfig& written) {
  std::vector<ConfigProblem> out;
  if (written.rest_at) {
    out.push_back({written.rest_at, Severity::kWarning,
                   "the file goes on after its first JSON value, and the plugin reads only that "
                   "value: it ignores everything from here on",
                   "remove what follows the first value, or move what you meant into it"});
  }
  if (written.top_type != json::value_t::object) {
    return out;
  }
  TopLevelMistakes(written, out);
  SettingMistakes(written, out);
  return out;
}

std::vector<ConfigProblem> UnusableValues(const WrittenConfig& written,
                                          const ConfigValues& values) {
  std::vector<ConfigProblem> out;
  if (std::optional<ConfigProblem> empty =
          EmptyCommandWord(written, values.Text(&cradlebond::Settings::ImprintCommand))) {
    out.push_back(std::move(*empty));
  }
  for (const cradlebond::ValueWarning& warning : values.warnings) {
    out.push_back(PluginWarning(written, warning));
  }
  return out;
}

}  // namespace sandbox::check_config
