/*
 * Turns the scan of a configuration file, together with the reader's refusal or the values it
 * accepted, into problems with a severity, a text and, where one is known, a place. A refusal is
 * explained by the reader's error first and then by notes, which come from testing the scanned
 * settings against the plugin's table once more. The two other entry points list warnings, one
 * from the scan alone and one from the values in use. Mistakes that can recur many times are
 * gathered by kind, so that some are spelled out and the rest only counted. The scan is only read,
 * and nothing is kept between calls.
 */
#include "sandbox/check_config/config_problem.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "config/settings.hpp"
#include "host/text_units.hpp"
#include "sandbox/check_config/config_settings.hpp"
#include "sandbox/check_config/config_syntax.hpp"
#include "sandbox/check_config/shown_value.hpp"

namespace sandbox::check_config {
namespace {

using cradlebond::QualifiedKey;
using cradlebond::SettingsObject;
using nlohmann::json;

std::string Quoted(SettingsObject object) {
  return std::string("\"") + cradlebond::ObjectName(object) + "\"";
}

// "General" and "Messages", as a sentence names the objects the plugin reads.
std::string ObjectsRead() {
  std::string names;
  for (std::size_t i = 0; i < cradlebond::kSettingsObjects.size(); ++i) {
    const bool last = i + 1 == cradlebond::kSettingsObjects.size();
    // The test for the first name comes before the one for the last, so a lone name gets no
    // separator. Two names give A and B, three would give A, B and C.
    names += (i == 0 ? "" : last ? " and " : ", ") + Quoted(cradlebond::kSettingsObjects[i]);
  }
  return names;
}

// Serves both as the name in a message and as the problem's setting, so the two agree.
std::string NameOf(const cradlebond::Setting& setting) {
  return QualifiedKey(setting.key, setting.object);
}

const cradlebond::Setting& Row(FString cradlebond::Settings::*field) {
  return cradlebond::SettingOf(field);
}

// The setting whose name this is but for letter case, in any of the objects; none when it names
// none.
const cradlebond::Setting* SettingInAnyCase(std::string_view key) {
  // Takes the first match in the table's order. Callers compare the row's object with the one they
  // are looking at to tell a misplaced key from one in the wrong letter case.
  const auto* found = std::find_if(
      cradlebond::kSettings.begin(), cradlebond::kSettings.end(),
      [key](const cradlebond::Setting& setting) { return SameIgnoringCase(key, setting.key); });
  return found == cradlebond::kSettings.end() ? nullptr : found;
}

// What the file holds as a settings' object, if that is a value other than an object.
const WrittenMember* ObjectThatIsNone(const WrittenConfig& written, SettingsObject object) {
  // A null is let through as if it were no mistake of the object itself, so callers go on to judge
  // the settings one by one.
  const WrittenMember* member = LastObject(written, object);
  return member != nullptr && member->type != json::value_t::object &&
                 member->type != json::value_t::null
             ? member
             : nullptr;
}

// A text the reader refuses for its length.
bool TooLong(const WrittenMember& member, const cradlebond::Setting& setting) {
  // A longest of 0 means no limit. The type is tested before get_ref below, which throws on a
  // value that is not a string.
  if (setting.longest == 0 || member.type != json::value_t::string) {
    return false;
  }
  // A member marked as cut is too long without being measured. Otherwise characters count, not
  // bytes, and the limit itself still fits: with a longest of 10, ten characters pass and eleven
  // do not.
  return member.cut || CharactersIn(member.value.get_ref<const std::string&>()) > setting.longest;
}

// Of an object or a list that was not kept, only its kind can be told.
std::string Described(json::value_t type, const json& value) {
  // The value alone does not tell, since a null written in the file is null here too. That one has
  // the type null and falls through to ShownJson, while a null value with the type of an object or
  // a list stands for contents that were dropped.
  if (value.is_null() && type == json::value_t::object) {
    return "an object";
  }
  if (value.is_null() && type == json::value_t::array) {
    return "a list";
  }
  return ShownJson(value);
}

// Whether the reader finds the settings where it looks, else a note on why not.
std::optional<ConfigProblem> ShapeNote(const WrittenConfig& written, const ReaderRefusal& refusal) {
  // Goes from the outside in and stops at the first misfit, because what lies inside a value of
  // the wrong kind cannot be judged.
  if (written.top_type != json::value_t::object) {
    return ConfigProblem{
        written.top_at, Severity::kNote,
        "the file must hold one JSON object with the settings in its "
        "\"General\" object; it holds " +
            (refusal.top_shown.empty() ? Described(written.top_type, json()) : refusal.top_shown)};
  }
  if (const WrittenMember* general = ObjectThatIsNone(written, SettingsObject::kGeneral)) {
    return ConfigProblem{
        general->at, Severity::kNote,
        "\"General\" must be an object holding the four settings; the file "
        "has " +
            refusal.general_shown.value_or(Described(general->type, general->value)),
        "", cradlebond::kSettingsObject};
  }
  if (const WrittenMember* messages = ObjectThatIsNone(written, SettingsObject::kMessages)) {
    return ConfigProblem{messages->at, Severity::kNote,
                         "\"Messages\" must be an object holding the notices' texts; the file "
                         "has " +
                             Described(messages->type, messages->value),
                         "", cradlebond::kMessagesObject};
  }
  return std::nullopt;
}

// At most one note a setting, in the table's order. A wrong shape replaces them all, as otherwise
// each required setting in a misshapen object would be called missing and hide the real cause.
std::vector<ConfigProblem> SettingNotes(const WrittenConfig& written,
                                        const ReaderRefusal& refusal) {
  if (std::optional<ConfigProblem> shape = ShapeNote(written, refusal)) {
    return {*shape};
  }
  std::vector<ConfigProblem> out;
  for (const cradlebond::Setting& setting : cradlebond::kSettings) {
    const WrittenMember* member = LastSetting(written, setting);
    const std::string name = NameOf(setting);
    // Only an absent optional setting is passed over. One that is written as null still gets a
    // note below.
    if (member == nullptr && setting.presence == cradlebond::Presence::kOptional) {
      continue;
    }
    // Null is handled before Fits, which would refuse it as well, so that the note can say null
    // instead of complaining of the type.
    if (member == nullptr || member->type == json::value_t::null) {
      // SettingPlace is asked because a missing setting has no member whose position could be
      // used.
      out.push_back({SettingPlace(written, setting), Severity::kNote,
                     fmt::format("{} is {}", name, member == nullptr ? "missing" : "null"),
                     "it must be " + Wanted(setting), name});
    } else if (!Fits(setting, member->type, member->value)) {
      out.push_back({member->at, Severity::kNote, name + " must be " + Wanted(setting),
                     "the file has " + Described(member->type, member->value), name});
    } else if (TooLong(*member, setting)) {
      out.push_back({member->at, Severity::kNote,
                     fmt::format("{} may hold at most {} characters", name, setting.longest),
                     "shorten it", name});
    }
  }
  return out;
}

// Where the reader's error about the settings belongs: the first setting it could not take,
// and that setting's name.
ConfigProblem SettingError(const WrittenConfig& written, const std::string& what) {
  // Starts at the top value's position, which stays in place if the file holds no object or if no
  // setting below turns out to be unfit.
  ConfigProblem error{written.top_at, Severity::kError, CutText(what, kShownErrorBytes)};
  if (written.top_type != json::value_t::object) {
    return error;
  }
  // The reader's text is not searched for a name. The culprit is found by the same tests that
  // SettingNotes makes, so a new rule for values has to go into both, or the error and its notes
  // will point to different settings.
  for (const cradlebond::Setting& setting : cradlebond::kSettings) {
    if (const WrittenMember* object = ObjectThatIsNone(written, setting.object)) {
      error.at = object->at;
      error.setting = cradlebond::ObjectName(setting.object);
      return error;
    }
    const WrittenMember* member = LastSetting(written, setting);
    const bool may_be_absent = setting.presence == cradlebond::Presence::kOptional;
    // An absent setting is wrong only if it is required, while a present one is wrong if it does
    // not fit or is too long, even if it is optional. Null needs no case of its own, since Fits is
    // false for it.
    if (member == nullptr
            ? !may_be_absent
            : !Fits(setting, member->type, member->value) || TooLong(*member, setting)) {
      error.at = SettingPlace(written, setting);
      error.setting = NameOf(setting);
      return error;
    }
  }
  return error;
}

ConfigProblem TopLevelMistake(const KeyAt& member) {
  const std::string key = QuotedText(member.key);
  const std::optional<SettingsObject> named = NamedObject(member.key);
  // NamedObject may match more loosely than by letter case, so the exact name is compared again
  // here. A key such as "general" is told to change its case, and other matches wait for the
  // question further down.
  if (named && SameIgnoringCase(member.key, cradlebond::ObjectName(*named))) {
    return {
        member.at, Severity::kWarning,
        key + " is not read: the plugin reads " + Quoted(*named) + ", in exactly this letter case",
        "rename it"};
  }
  // Comes before the looser guess at an object's name, so that a key which is a setting's name is
  // told where to move instead of being taken for a misspelled object.
  if (const cradlebond::Setting* setting = SettingInAnyCase(member.key)) {
    return {member.at, Severity::kWarning,
            key + " is outside " + Quoted(setting->object) + ", where the plugin does not look",
            "move it into " + Quoted(setting->object)};
  }
  if (named) {
    return {member.at, Severity::kWarning,
            key + " is not read: the plugin reads only " + ObjectsRead(),
            "did you mean " + Quoted(*named) + "?"};
  }
  return {member.at, Severity::kWarning,
          key + " is not read: the plugin reads only " + ObjectsRead(),
          "remove it, or move what it holds into \"General\""};
}

// The two overloads let Report take entries that carry a key as well as bare positions.
const FilePosition& PlaceOf(const KeyAt& entry) { return entry.at; }
const FilePosition& PlaceOf(const FilePosition& at) { return at; }

// The first few of a kind, each made as `make` says, and the count of the rest.
template <class Entry, class Make>
void Report(OfAKind& kind, const FirstFew<Entry>& few, Make make) {
  // Add gets a function that makes the problem, not a finished one, along with the place it
  // belongs to.
  for (const Entry& entry : few.first) {
    kind.Add(PlaceOf(entry), [&] { return make(entry); });
  }
  // The count covers the kept entries too, so 50 found with 20 kept leaves 30 unshown. It must not
  // be below the number kept, or the unsigned difference would wrap around.
  kind.AddUnshown(few.count - few.first.size());
}

void TopLevelMistakes(const WrittenConfig& written, std::vector<ConfigProblem>& out) {
  OfAKind unread("keys outside \"General\" and \"Messages\" that are not read");
  Report(unread, written.unread_top, TopLevelMistake);
  // The entries must stand in the order of the enum's values, because the object cast to an index
  // picks its entry below. A new object needs its own entry here.
  std::array<OfAKind, cradlebond::kSettingsObjects.size()> again = {
      OfAKind("\"General\" objects given again"), OfAKind("\"Messages\" objects given again")};
  for (const SettingsObject object : cradlebond::kSettingsObjects) {
    const WrittenObject& read = ObjectOf(written, object);
    // The entries are the places of the earlier objects, and the text names the line of the one
    // that is read. This relies on member being set whenever an earlier object was noted.
    Report(again[static_cast<std::size_t>(object)], read.before, [&](const FilePosition& at) {
      return ConfigProblem{at, Severity::kWarning,
                           fmt::format("{} is given again at line {}; the plugin "
                                       "reads only the later one",
                                       Quoted(object), read.member->at.line),
                           "", cradlebond::ObjectName(object)};
    });
  }
  // Unread keys come first and then the repeats, object by object, so the output is grouped by
  // kind and does not follow the file's order throughout.
  unread.MoveTo(out);
  for (OfAKind& of_an_object : again) {
    of_an_object.MoveTo(out);
  }
}

// A text that the plugin cuts at its U+0000.
std::optional<ConfigProblem> CutByZero(const WrittenMember& member,
                                       const cradlebond::Setting& setting) {
  if (member.type != json::value_t::string) {
    return std::nullopt;
  }
  const std::string& value = member.value.get_ref<const std::string&>();
  // A std::string holds U+0000 like any other character, so the search sees past what a C string
  // would show. For imp, U+0000 and rint the position is 3 and the kept text is imp; at position 0
  // the kept text is empty.
  const std::size_t zero = value.find('\0');
  if (zero == std::string::npos) {
    return std::nullopt;
  }
  const std::string kept = QuotedText(value.substr(0, zero));
  return ConfigProblem{member.at, Severity::kWarning,
                       fmt::format("{} holds the character U+0000 (\\u0000) after {}, and the "
                                   "plugin's text ends there: it uses {}",
                                   NameOf(setting), kept, kept),
                       "remove the \\u0000", NameOf(setting)};
}

ConfigProblem UnknownSetting(const KeyAt& member, SettingsObject object) {
  // The key is shortened for display only. The comparisons below use the whole key, so a long one
  // is not matched by its beginning.
  const std::string key = QualifiedKey(CutText(member.key), object);
  if (const cradlebond::Setting* other_case = SettingInAnyCase(member.key)) {
    // The lookup covers all objects, so a match may belong to another one. Then the advice is to
    // move the key, even if its letter case is off too; within the same object only the case can
    // be wrong.
    if (other_case->object != object) {
      return {member.at, Severity::kWarning,
              key + " is not read: the plugin reads " + other_case->key + " in " +
                  Quoted(other_case->object),
              "move it into " + Quoted(other_case->object)};
    }
    return {member.at, Severity::kWarning, key + " is not read",
            fmt::format("write {}, in exactly this letter case", other_case->key)};
  }
  // The guess is limited to this object's own keys. Without one, the last answer lists them all.
  if (const std::optional<std::string> nearest = NearestSetting(member.key, object)) {
    return {member.at, Severity::kWarning, key + " is not a setting and is not read",
            fmt::format("did you mean {}?", *nearest)};
  }
  return {member.at, Severity::kWarning, key + " is not a setting and is not read",
          (object == SettingsObject::kGeneral ? "the settings are " : "the texts are ") +
              AllKeys(object)};
}

ConfigProblem Repeated(const GivenAgain& again) {
  const std::string name = NameOf(*again.setting);
  return ConfigProblem{again.at, Severity::kWarning,
                       fmt::format("{} is given again at line {}; the plugin uses the later "
                                   "value",
                                   name, again.next_line),
                       "", name};
}

// The settings of the objects the reader uses, each at the last member of its key, in the
// file's order.
std::vector<std::pair<std::size_t, ConfigProblem>> CutByZeros(const WrittenConfig& written) {
  std::vector<std::pair<std::size_t, ConfigProblem>> cut;
  for (const cradlebond::Setting& setting : cradlebond::kSettings) {
    const WrittenMember* member = LastSetting(written, setting);
    if (member == nullptr) {
      continue;
    }
    if (std::optional<ConfigProblem> problem = CutByZero(*member, setting)) {
      // The order comes from the same last member that CutByZero looked at, and is kept beside the
      // problem for sorting only.
      cut.emplace_back(ObjectOf(written, setting.object).last[RowOf(setting)].order,
                       std::move(*problem));
    }
  }
  // The loop went through the table's order, which need not be the file's. Only the first half of
  // each pair is compared, so problems need no ordering of their own.
  std::sort(cut.begin(), cut.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return cut;
}

void SettingMistakes(const WrittenConfig& written, std::vector<ConfigProblem>& out) {
  std::array<OfAKind, cradlebond::kSettingsObjects.size()> unknown = {
      OfAKind("keys in \"General\" that are not settings"),
      OfAKind("keys in \"Messages\" that are not texts")};
  std::vector<GivenAgain> repeated;
  std::size_t repeated_count = 0;
  for (const SettingsObject object : cradlebond::kSettingsObjects) {
    const WrittenObject& read = ObjectOf(written, object);
    // An object that is absent or is some other value has no keys to report on.
    if (read.member == nullptr || read.member->type != json::value_t::object) {
      continue;
    }
    Report(unknown[static_cast<std::size_t>(object)], read.unknown,
           [object](const KeyAt& member) { return UnknownSetting(member, object); });
    // Repeats from both objects share one list and one count, since they are reported as a single
    // kind in the file's order.
    repeated.insert(repeated.end(), read.again.begin(), read.again.end());
    repeated_count += read.again_count;
  }
  // Only the value the plugin uses is looked at: at most one a setting.
  for (auto& [order, problem] : CutByZeros(written)) {
    out.push_back(std::move(problem));
  }
  // Must come before the entries are added, so that they reach the kind in the file's order and
  // not object by object.
  std::sort(repeated.begin(), repeated.end(),
            [](const GivenAgain& a, const GivenAgain& b) { return a.order < b.order; });
  OfAKind again("settings given again");
  for (const GivenAgain& entry : repeated) {
    again.Add(entry.at, [&entry] { return Repeated(entry); });
  }
  // The total counts every repeat, the list only those kept: 12 counted and 8 kept leave 4
  // unshown.
  again.AddUnshown(repeated_count - repeated.size());
  // The cut texts are already in the output, so unknown keys follow them and repeated settings
  // come last.
  for (OfAKind& of_an_object : unknown) {
    of_an_object.MoveTo(out);
  }
  again.MoveTo(out);
}

// What the plugin's reader warns of stands at the setting it concerns, in the plugin's words,
// so that the check says what the server's log will.
ConfigProblem PluginWarning(const WrittenConfig& written, const cradlebond::ValueWarning& warning) {
  return ConfigProblem{SettingPlace(written, *warning.setting), Severity::kWarning, warning.text,
                       "", NameOf(*warning.setting)};
}

// An empty word has the plugin's record about the file, which the check shows as its record.
std::optional<ConfigProblem> EmptyCommandWord(const WrittenConfig& written,
                                              const std::string& word) {
  const cradlebond::Setting& row = Row(&cradlebond::Settings::ImprintCommand);
  if (!word.empty()) {
    return std::nullopt;
  }
  const std::string setting = QualifiedKey(row.key);
  // An absent word and an empty one both arrive here as an empty text. Only the scan can tell them
  // apart, and the message says which it was.
  const bool written_down = LastSetting(written, row) != nullptr;
  return ConfigProblem{SettingPlace(written, row), Severity::kWarning,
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
  // Every kind is listed and there is no default, so a compiler that checks switches over enums
  // can point out a new kind left without an explanation.
  switch (refusal.kind) {
    case ReaderRefusal::Kind::kSyntax:
      return ExplainSyntax(text, refusal.what, marked);
    // The place is worked out from the file's text and the reader's message. The note has no place
    // of its own, as it only explains the error above it.
    case ReaderRefusal::Kind::kNumber:
      return {{PlaceOfNumber(text, refusal.what), Severity::kError,
               CutText(refusal.what, kShownErrorBytes)},
              {std::nullopt, Severity::kNote, "a number in the file is too large to be read",
               "write a smaller one"}};
    // These failures concern the file as a whole or have no known position, so the error stands
    // alone, without a place or notes.
    case ReaderRefusal::Kind::kRead:
    case ReaderRefusal::Kind::kBounds:
    case ReaderRefusal::Kind::kOther:
      return {{std::nullopt, Severity::kError, CutText(refusal.what, kShownErrorBytes)}};
    // Only these two kinds are explained from the scanned settings, after the switch.
    case ReaderRefusal::Kind::kSettings:
    case ReaderRefusal::Kind::kUnfitValue:
      break;
  }
  std::vector<ConfigProblem> out{SettingError(written, refusal.what)};
  std::vector<ConfigProblem> notes = SettingNotes(written, refusal);
  out.insert(out.end(), notes.begin(), notes.end());
  return out;
}

std::vector<ConfigProblem> LikelyMistakes(const WrittenConfig& written) {
  std::vector<ConfigProblem> out;
  // Tested before the type of the top value, because text after the first value is ignored
  // whatever that value is.
  if (written.rest_at) {
    out.push_back({written.rest_at, Severity::kWarning,
                   "the file goes on after its first JSON value, and the plugin reads only that "
                   "value: it ignores everything from here on",
                   "remove what follows the first value, or move what you meant into it"});
  }
  // Without a top-level object there are no keys to compare.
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
  // Judged on the value the plugin ends up with, not on the scan, so a word left out of the file
  // is caught as well as an empty one.
  if (std::optional<ConfigProblem> empty =
          EmptyCommandWord(written, values.Text(&cradlebond::Settings::ImprintCommand))) {
    out.push_back(std::move(*empty));
  }
  // The plugin's warnings keep the order they were given in, after the one on the empty word.
  for (const cradlebond::ValueWarning& warning : values.warnings) {
    out.push_back(PluginWarning(written, warning));
  }
  return out;
}

}  // namespace sandbox::check_config
