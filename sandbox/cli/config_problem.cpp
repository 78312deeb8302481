/*
 * Turns a refused or doubtful configuration into remarks, each with a place in the file where one
 * is known, a severity word and advice. ExplainRefusal goes by the type of the exception: syntax
 * errors are explained from the raw text, errors about the settings from the WrittenConfig.
 * LikelyMistakes and UnusableValues need no exception and give warnings, and SuggestedConfig
 * builds a complete file from whatever values can still be used. They share the lookups
 * LastSetting and GeneralIndex, so that a remark speaks of the member that counts, the last of
 * several with the same key.
 */
#include "sandbox/cli/config_problem.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <regex>
#include <string_view>

#include "sandbox/cli/nearest_word.hpp"
#include "sandbox/cli/shown_value.hpp"

namespace sandbox::cli {
namespace {

using nlohmann::json;

// Longer keys are no one's typing mistake, and the edit distance of a huge key costs too much.
constexpr std::size_t kLongestGuessedKey = 64;
constexpr std::size_t kShownErrorBytes = 400;

// `type` is the one JSON type accepted for the setting; `wanted` ends the sentence "it must be
// ..." in the notes.
struct SettingKind {
  const char* key;
  json::value_t type;
  const char* wanted;
};

// The four settings in the order the reader takes them.
constexpr SettingKind kSettings[] = {
    {"RequireGroupToImprint", json::value_t::boolean, "true or false"},
    {"AllowedGroup", json::value_t::string, "a text in double quotes, such as \"Breeders\""},
    {"AllowAdultImprinting", json::value_t::boolean, "true or false"},
    {"ImprintCommand", json::value_t::string, "a text in double quotes, such as \"/imprint\""},
};

// The same names in the same order as kSettings, as strings for the searches and NearestWord. The
// two lists must be changed together: a name found only in kSettings would be demanded by
// ExplainSettings and called unknown by SettingMistakes.
const std::vector<std::string>& SettingNames() {
  static const std::vector<std::string> names = {"RequireGroupToImprint", "AllowedGroup",
                                                 "AllowAdultImprinting", "ImprintCommand"};
  return names;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The lengths are compared first, which spares a lowered copy of a huge key.
  return a.size() == b.size() && Lower(a) == Lower(b);
}

// Of an object or a list that was not kept, only its kind can be told.
std::string Described(json::value_t type, const json& value) {
  // A null value alongside the type of an object means that the contents were not kept. A null
  // that the owner wrote has the type null and goes on to ShownJson.
  if (value.is_null() && type == json::value_t::object) {
    return "an object";
  }
  if (value.is_null() && type == json::value_t::array) {
    return "a list";
  }
  return ShownJson(value);
}

// The last top-level member of exactly this key: the one the reader keeps.
const WrittenMember* LastTop(const WrittenConfig& written, std::string_view key) {
  for (auto it = written.top_members.rbegin(); it != written.top_members.rend(); ++it) {
    if (it->key == key) {
      return &*it;
    }
  }
  return nullptr;
}

std::optional<std::size_t> GeneralIndex(const WrittenConfig& written) {
  // Counts down from the end without letting the unsigned index wrap: the test sees `i` before the
  // decrement, the body after it.
  for (std::size_t i = written.top_members.size(); i-- > 0;) {
    if (written.top_members[i].key == "General") {
      return i;
    }
  }
  return std::nullopt;
}

// The member of the "General" that the reader uses, of exactly this key, if it is an object.
const WrittenMember* LastSetting(const WrittenConfig& written, std::string_view key) {
  const std::optional<std::size_t> general = GeneralIndex(written);
  // A later "General" that is not an object hides an earlier one that is: its settings then count
  // as missing.
  if (!general || written.top_members[*general].type != json::value_t::object) {
    return nullptr;
  }
  for (auto it = written.general_members.rbegin(); it != written.general_members.rend(); ++it) {
    // Members of other objects taken for "General" are in the same list, so the key alone is not
    // enough.
    if (it->in_top_member == *general && it->member.key == key) {
      return &it->member;
    }
  }
  return nullptr;
}

// Where a remark about a setting goes: its key, else "General", else the file's value.
FilePosition SettingPlace(const WrittenConfig& written, std::string_view key) {
  if (const WrittenMember* member = LastSetting(written, key)) {
    return member->at;
  }
  if (const WrittenMember* general = LastTop(written, "General")) {
    return general->at;
  }
  return written.top_at;
}

// Where line `number` (from 1) starts in `text`; npos when the text has fewer lines.
std::size_t LineStart(const std::string& text, std::size_t number) {
  std::size_t start = 0;
  for (std::size_t line = 1; line < number; ++line) {
    start = text.find('\n', start);
    if (start == std::string::npos || ++start == text.size()) {
      return std::string::npos;
    }
  }
  return start;
}

// The offset of the first byte that does not belong to well-formed UTF-8; npos when none.
std::size_t FirstNonUtf8(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // The bounds of the second byte, which a few lead bytes narrow. After 0xE0 and 0xF0 the lower
    // values would be overlong forms, after 0xED the upper ones would be surrogates, and after
    // 0xF4 they would lie beyond U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (byte < 0x80) {
      ++at;
      continue;
    }
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII; they end
    // in the last branch, as a stray continuation byte does.
    if (byte >= 0xC2 && byte <= 0xDF) {
      length = 2;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length = 3;
      low = byte == 0xE0 ? 0xA0 : 0x80;
      high = byte == 0xED ? 0x9F : 0xBF;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length = 4;
      low = byte == 0xF0 ? 0x90 : 0x80;
      high = byte == 0xF4 ? 0x8F : 0xBF;
    } else {
      return at;
    }
    for (std::size_t i = 1; i < length; ++i) {
      // A byte past the end counts as 0, which is below every lower bound, so a character cut off
      // by the end of the text is reported at its first byte.
      const auto next = at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
      if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
        return at;
      }
    }
    at += length;
  }
  return std::string::npos;
}

bool LooksLikeUtf16(const std::string& text) {
  // rfind with position 0 looks at the start of the text only, and does not search the rest.
  if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0) {
    return true;
  }
  // "{" or a space in UTF-16 has a zero byte beside it.
  return text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0');
}

std::string LatinName(unsigned char byte) {
  // Below 0xA0 the two encodings differ, so no character is named.
  if (byte < 0xA0) {
    return "";
  }
  // Latin-1 and Windows-1252 agree from 0xA0 on: the byte is the code point.
  std::string utf8;
  // The two-byte UTF-8 form: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9, which is "é".
  utf8 += static_cast<char>(0xC0 | (byte >> 6));
  utf8 += static_cast<char>(0x80 | (byte & 0x3F));
  return fmt::format(" (\"{}\" in Latin-1 or Windows-1252)", utf8);
}

// Puts out the library's own message first, then at most one note. The causes are tried from those
// that spoil the whole file to those at a single character, and the order matters: a UTF-16 file
// that starts with its mark would also fail the UTF-8 test and get the vaguer advice.
void ExplainSyntax(const std::string& text, const std::string& what,
                   std::vector<ConfigProblem>& out, std::optional<MarkedLine>& marked) {
  static const std::regex position("at line ([0-9]+), column ([0-9]+)");
  std::smatch found;
  std::optional<FilePosition> at;
  // Without a position in the message `at` stays empty, the error is given no place, and the error
  // offset below becomes the end of the text.
  if (std::regex_search(what, found, position)) {
    at = FilePosition{std::stoul(found[1]), std::stoul(found[2])};
  }
  out.push_back({at, "error", CutText(what, kShownErrorBytes)});
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    out.push_back({std::nullopt, "note",
                   "the file is empty. An empty file is not the same as no file: once the file "
                   "exists, the plugin needs all four settings from it"});
    return;
  }
  if (LooksLikeUtf16(text)) {
    out.push_back({FilePosition{}, "note",
                   "the file is in UTF-16, and the plugin reads UTF-8 only: save it as UTF-8 "
                   "(in Notepad: File, Save as, Encoding \"UTF-8\")"});
    return;
  }
  if (what.find("invalid BOM") != std::string::npos) {
    out.push_back({FilePosition{}, "note",
                   "the file starts with a broken byte-order mark: save it again as UTF-8"});
    return;
  }
  const std::size_t start = at ? LineStart(text, at->line) : std::string::npos;
  // Columns count from 1, hence the - 1. The result is held to the text's size, so an error at the
  // very end gives an offset that must not be read as a character.
  const std::size_t error_offset =
      start == std::string::npos ? text.size() : std::min(text.size(), start + at->column - 1);
  const std::size_t non_utf8 = FirstNonUtf8(text);
  // A bad byte after the place of the error cannot have caused it, so it is passed over.
  if (non_utf8 != std::string::npos && non_utf8 <= error_offset) {
    const auto byte = static_cast<unsigned char>(text[non_utf8]);
    out.push_back({PositionOf(text, non_utf8), "note",
                   fmt::format("the byte 0x{:02X}{} is not UTF-8: the file was saved in another "
                               "encoding; save it as UTF-8 (in Notepad: File, Save as, Encoding "
                               "\"UTF-8\")",
                               byte, LatinName(byte))});
    return;
  }
  if (start == std::string::npos) {
    out.push_back({at, "note", "the file ends before its JSON is complete"});
    return;
  }
  // When no line break follows, npos - start is larger than what remains, and substr takes the
  // rest of the text.
  std::string line = text.substr(start, text.find('\n', start) - start);
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  // A line start was found, so `at` holds a position here. This is the only branch that sets
  // `marked`; the notes that return earlier go without a marked line.
  marked = MarkedLine{at->line, std::move(line), at->column};
  // At the end of the text a zero byte stands in, which matches none of the tests below.
  const char culprit = error_offset < text.size() ? text[error_offset] : '\0';
  const std::size_t before =
      error_offset == 0 ? std::string::npos : text.find_last_not_of(" \t\r\n", error_offset - 1);
  // In {"a":1,} the error is at column 8, so the offset is 7, the "}". The last byte before it
  // that is not blank is the comma at offset 6, and the note goes to column 7, where the owner
  // must delete.
  if ((culprit == '}' || culprit == ']') && before != std::string::npos && text[before] == ',') {
    out.push_back({PositionOf(text, before), "note",
                   "JSON allows no comma after the last entry of an object or a list: remove "
                   "this comma"});
  } else if (culprit == '\'') {
    out.push_back({at, "note", "JSON writes texts in double quotes (\"), not single quotes"});
  } else if (culprit == '/' || culprit == '#') {
    out.push_back({at, "note", "JSON has no comments: remove this one"});
  }
}

void ExplainSettings(const WrittenConfig& written, const json& document,
                     std::vector<ConfigProblem>& out) {
  if (written.top_type != json::value_t::object) {
    out.push_back({written.top_at, "note",
                   "the file must hold one JSON object with the settings in its \"General\" "
                   "object; it holds " +
                       Described(written.top_type, document)});
    return;
  }
  const WrittenMember* general = LastTop(written, "General");
  // A "General" that is null is let through: LastSetting finds nothing in it, so each of the
  // settings is then noted as missing.
  if (general != nullptr && general->type != json::value_t::object &&
      general->type != json::value_t::null) {
    // The parsed document has the whole value, where `written` keeps only the kind of a list; the
    // kept member serves when the document has no such key.
    const auto value = document.find("General");
    out.push_back({general->at, "note",
                   "\"General\" must be an object holding the four settings; the file has " +
                       (value == document.end() ? Described(general->type, general->value)
                                                : Described(general->type, *value))});
    return;
  }
  // Goes through all the settings without stopping, so the owner learns of each one to change in a
  // single run.
  for (const SettingKind& setting : kSettings) {
    const WrittenMember* member = LastSetting(written, setting.key);
    if (member == nullptr || member->type == json::value_t::null) {
      out.push_back({SettingPlace(written, setting.key), "note",
                     fmt::format("General.{} is {}; it must be {}", setting.key,
                                 member == nullptr ? "missing" : "null", setting.wanted)});
    } else if (member->type != setting.type) {
      out.push_back({member->at, "note",
                     fmt::format("General.{} must be {}; the file has {}", setting.key,
                                 setting.wanted, Described(member->type, member->value))});
    }
  }
}

// Where the reader's error about the settings belongs: the first setting it could not take.
std::optional<FilePosition> PlaceOfSettingError(const WrittenConfig& written) {
  // Makes the same tests in the same order as ExplainSettings, so that the error and the first
  // note point to the same place.
  if (written.top_type != json::value_t::object) {
    return written.top_at;
  }
  const WrittenMember* general = LastTop(written, "General");
  if (general != nullptr && general->type != json::value_t::object &&
      general->type != json::value_t::null) {
    return general->at;
  }
  for (const SettingKind& setting : kSettings) {
    const WrittenMember* member = LastSetting(written, setting.key);
    // A setting that is there but null fails the type test, and SettingPlace then gives its own
    // key; for a missing one it gives "General".
    if (member == nullptr || member->type != setting.type) {
      return SettingPlace(written, setting.key);
    }
  }
  return written.top_at;
}

std::optional<FilePosition> PlaceOfNumber(const std::string& text, const std::string& what) {
  static const std::regex number("parsing '([^']*)'");
  std::smatch found;
  // The number is taken from between the quotes of the message, and its first occurrence in the
  // text is the place. A message without such a part, or with an empty one, gives none.
  if (std::regex_search(what, found, number) && found[1].length() > 0) {
    const std::size_t at = text.find(found[1].str());
    if (at != std::string::npos) {
      return PositionOf(text, at);
    }
  }
  return std::nullopt;
}

void TopLevelMistakes(const WrittenConfig& written, std::vector<ConfigProblem>& out) {
  const std::optional<std::size_t> general = GeneralIndex(written);
  for (std::size_t i = 0; i < written.top_members.size(); ++i) {
    const WrittenMember& member = written.top_members[i];
    const std::string key = QuotedText(member.key);
    if (member.key == "General") {
      if (general && i != *general) {
        out.push_back({member.at, "warning",
                       fmt::format("\"General\" is given again at line {}; the plugin reads only "
                                   "the later one",
                                   written.top_members[*general].at.line)});
      }
    } else if (SameIgnoringCase(member.key, "General")) {
      out.push_back({member.at, "warning",
                     key + " is not read: the plugin reads \"General\", in exactly this letter "
                           "case; rename it"});
    } else if (const auto setting = std::find_if(
                   SettingNames().begin(), SettingNames().end(),
                   [&](const std::string& name) { return SameIgnoringCase(member.key, name); });
               setting != SettingNames().end()) {
      out.push_back({member.at, "warning",
                     key + " is outside \"General\", where the plugin does not look: move it "
                           "into \"General\""});
    } else {
      out.push_back({member.at, "warning",
                     key + " is not read: the plugin reads only \"General\"; remove it, or move "
                           "what it holds into \"General\""});
    }
  }
}

void SettingMistakes(const WrittenConfig& written, std::vector<ConfigProblem>& out) {
  const std::optional<std::size_t> general = GeneralIndex(written);
  for (std::size_t i = 0; i < written.general_members.size(); ++i) {
    const WrittenConfig::GeneralMember& entry = written.general_members[i];
    if (!general || entry.in_top_member != *general) {
      continue;  // inside a "General" that is not read, which has its own line
    }
    const WrittenMember& member = entry.member;
    const std::string key = "General." + CutText(member.key);
    const auto exact = std::find(SettingNames().begin(), SettingNames().end(), member.key);
    if (exact != SettingNames().end()) {
      // Only the next copy is looked for. Of three copies the first names the second, the second
      // names the third, and the third gets no warning.
      for (std::size_t later = i + 1; later < written.general_members.size(); ++later) {
        const WrittenConfig::GeneralMember& other = written.general_members[later];
        if (other.in_top_member == *general && other.member.key == member.key) {
          out.push_back({member.at, "warning",
                         fmt::format("{} is given again at line {}; the plugin uses the later "
                                     "value",
                                     key, other.member.at.line)});
          break;
        }
      }
      const bool text = member.type == json::value_t::string;
      // Compares addresses, not keys: a U+0000 in a copy that a later one overrides has no effect.
      // The type test comes first because get_ref throws on anything but a string.
      if (text && LastSetting(written, member.key) == &member) {
        const std::string& value = member.value.get_ref<const std::string&>();
        const std::size_t zero = value.find('\0');
        if (zero != std::string::npos) {
          const std::string kept = QuotedText(value.substr(0, zero));
          out.push_back({member.at, "warning",
                         fmt::format("{} holds the character U+0000 (\\u0000) after {}, and the "
                                     "plugin's text ends there: it uses {}; remove the \\u0000",
                                     key, kept, kept)});
        }
      }
      continue;
    }
    // Tried before the nearest word, since a key that differs only in letter case leaves no doubt
    // and deserves a plain instruction, not a question.
    const auto other_case =
        std::find_if(SettingNames().begin(), SettingNames().end(),
                     [&](const std::string& name) { return SameIgnoringCase(member.key, name); });
    if (other_case != SettingNames().end()) {
      out.push_back(
          {member.at, "warning",
           fmt::format("{} is not read: write {}, in exactly this letter case", key, *other_case)});
      continue;
    }
    // The length is tested before NearestWord is called, so a key of more than 64 bytes goes
    // straight to the general warning.
    const std::optional<std::string> nearest = member.key.size() <= kLongestGuessedKey
                                                   ? NearestWord(member.key, SettingNames())
                                                   : std::nullopt;
    if (nearest) {
      out.push_back(
          {member.at, "warning",
           fmt::format("{} is not a setting and is not read; did you mean {}?", key, *nearest)});
    } else {
      out.push_back({member.at, "warning",
                     key + " is not a setting and is not read; the settings are "
                           "RequireGroupToImprint, AllowedGroup, AllowAdultImprinting and "
                           "ImprintCommand"});
    }
  }
}

// The owner's value for a setting, where it can be read: in "General" first, then under a key
// or in a "General" of another letter case, then outside "General".
const WrittenMember* OwnersValue(const WrittenConfig& written, const SettingKind& setting) {
  // The type must fit at each step, because SuggestedConfig reads the value as that type. A "true"
  // in quotes is therefore not accepted for a boolean, and the search goes on.
  if (const WrittenMember* exact = LastSetting(written, setting.key);
      exact != nullptr && exact->type == setting.type) {
    return exact;
  }
  // This pass takes in every object collected as a "General", earlier duplicates and misspelt
  // names included, and the last fitting member wins.
  for (auto it = written.general_members.rbegin(); it != written.general_members.rend(); ++it) {
    if (SameIgnoringCase(it->member.key, setting.key) && it->member.type == setting.type) {
      return &it->member;
    }
  }
  for (auto it = written.top_members.rbegin(); it != written.top_members.rend(); ++it) {
    if (SameIgnoringCase(it->key, setting.key) && it->type == setting.type) {
      return &*it;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<ConfigProblem> ExplainRefusal(const std::string& text, const WrittenConfig& written,
                                          const std::exception& error, const json& document,
                                          std::optional<MarkedLine>& marked) {
  std::vector<ConfigProblem> out;
  const std::string what = error.what();
  // Tested first because `written` stops where the syntax breaks, so settings further down would
  // wrongly seem to be missing; the text is used instead.
  if (dynamic_cast<const json::parse_error*>(&error) != nullptr) {
    ExplainSyntax(text, what, out, marked);
    return out;
  }
  if (dynamic_cast<const json::out_of_range*>(&error) != nullptr) {
    out.push_back({PlaceOfNumber(text, what), "error", CutText(what, kShownErrorBytes)});
    out.push_back({std::nullopt, "note",
                   "a number in the file is too large to be read; write a smaller one"});
    return out;
  }
  // Any other exception is taken to be about the settings. The error comes first, at the first
  // setting that does not fit, and the notes say what each needs.
  out.push_back({PlaceOfSettingError(written), "error", CutText(what, kShownErrorBytes)});
  ExplainSettings(written, document, out);
  return out;
}

std::vector<ConfigProblem> LikelyMistakes(const WrittenConfig& written) {
  std::vector<ConfigProblem> out;
  // Without a top-level object there are no members to remark on.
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
  // The value in effect decides whether there is a warning; `written` only chooses between "empty"
  // and "missing" and gives the place.
  if (values.ImprintCommand.empty()) {
    const bool written_down = LastSetting(written, "ImprintCommand") != nullptr;
    out.push_back({SettingPlace(written, "ImprintCommand"), "warning",
                   std::string("General.ImprintCommand is ") +
                       (written_down ? "empty" : "missing") +
                       ": the plugin then registers no chat command and writes a warning to the "
                       "server's log, and no one can imprint; set it to the word players type, "
                       "such as \"/imprint\""});
  } else if (values.ImprintCommand.find(' ') != std::string::npos) {
    out.push_back({SettingPlace(written, "ImprintCommand"), "warning",
                   "General.ImprintCommand holds a space, and the plugin reads a message word by "
                   "word, so no message matches it and no one can imprint; use one word"});
  }
  if (values.RequireGroupToImprint && values.AllowedGroup.empty()) {
    out.push_back({SettingPlace(written, "AllowedGroup"), "warning",
                   "General.AllowedGroup is empty while RequireGroupToImprint is true: only "
                   "members of \"Admins\" can imprint; name the group that may"});
  }
  return out;
}

nlohmann::ordered_json SuggestedConfig(const WrittenConfig& written) {
  // Needs an entry for every key in kSettings: the object is const, so looking up an absent key
  // does not add it and is undefined.
  const nlohmann::ordered_json usual = {{"RequireGroupToImprint", false},
                                        {"AllowedGroup", ""},
                                        {"AllowAdultImprinting", false},
                                        {"ImprintCommand", "/imprint"}};
  nlohmann::ordered_json general = nlohmann::ordered_json::object();
  for (const SettingKind& setting : kSettings) {
    const WrittenMember* owners = OwnersValue(written, setting);
    // No usable value of the owner's was found, so the usual one fills the gap and the suggestion
    // still holds every setting.
    if (owners == nullptr) {
      general[setting.key] = usual[setting.key];
    } else if (owners->type == json::value_t::string) {
      // The plugin would cut the text at a U+0000; the owner meant the text without it.
      std::string value = owners->value.get<std::string>();
      // Takes out each zero and keeps what follows it: "ab", U+0000, "cd" becomes "abcd", whereas
      // the warning in SettingMistakes reports "ab" as the text in use.
      value.erase(std::remove(value.begin(), value.end(), '\0'), value.end());
      general[setting.key] = value;
    } else {
      // Only booleans get here, as kSettings has just the two types. A setting of a third type
      // needs its own branch, since get<bool> would throw on it.
      general[setting.key] = owners->value.get<bool>();
    }
  }
  // A braced list whose elements are pairs beginning with a string becomes an object, here one
  // with the single key "General".
  return {{"General", general}};
}

}  // namespace sandbox::cli
