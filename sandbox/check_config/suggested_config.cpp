#include "sandbox/check_config/suggested_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "config/settings.hpp"
#include "sandbox/check_config/config_settings.hpp"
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

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Blanks what JSON has no place for, in place and keeping every line: comments, a comma before
// the end of an object or a list or after another comma; gives true, false and null their small
// letters and a text in single quotes double ones. Lines stay where they were (columns may
// not), so that a line of the repaired text is the owner's.
class Repair {
 public:
  explicit Repair(std::string& text) : text_(text) {}

  void Run() {
    for (at_ = 0; at_ < text_.size(); ++at_) {
      if (in_string_) {
        FollowString();
      } else {
        Outside();
      }
    }
  }

 private:
  void FollowString() {
    const char c = text_[at_];
    if (escaped_) {
      escaped_ = false;
    } else {
      escaped_ = c == '\\';
      in_string_ = c != '"';
    }
  }

  void Outside() {
    const char c = text_[at_];
    const char next = at_ + 1 < text_.size() ? text_[at_ + 1] : '\0';
    if (c == '#' || (c == '/' && next == '/')) {
      Blank(text_.find('\n', at_));
    } else if (c == '/' && next == '*') {
      const std::size_t end = text_.find("*/", at_ + 2);
      Blank(end == std::string::npos ? end : end + 2);
    } else if (IsLetter(c)) {
      Word();
    } else if (c == ',' && LastIs(",{[")) {
      text_[at_] = ' ';
    } else if (std::string_view(" \t\r\n").find(c) == std::string_view::npos) {
      if ((c == '}' || c == ']') && LastIs(",")) {
        text_[last_] = ' ';
      }
      if (c == '\'') {
        SingleQuoted();
      }
      in_string_ = text_[at_] == '"';
      last_ = at_;
    }
  }

  [[nodiscard]] bool LastIs(std::string_view bytes) const {
    return last_ != std::string::npos && bytes.find(text_[last_]) != std::string_view::npos;
  }

  // 'Breeders' as "Breeders", a double quote between them escaped; a text that runs on past its
  // line is no text the owner closed.
  void SingleQuoted() {
    const std::size_t end = text_.find_first_of("'\n", at_ + 1);
    if (end == std::string::npos || text_[end] != '\'') {
      return;
    }
    text_[at_] = '"';
    text_[end] = '"';
    for (std::size_t quote = text_.rfind('"', end - 1); quote > at_;
         quote = text_.rfind('"', quote - 1)) {
      text_.insert(quote, 1, '\\');
    }
  }

  // Blanks up to `end` (npos: the end of the text), keeping line ends.
  void Blank(std::size_t end) {
    end = std::min(end, text_.size());
    for (; at_ < end; ++at_) {
      if (text_[at_] != '\n') {
        text_[at_] = ' ';
      }
    }
    --at_;
  }

  void Word() {
    std::size_t end = at_;
    while (end < text_.size() && IsLetter(text_[end])) {
      ++end;
    }
    const std::string_view word(text_.data() + at_, end - at_);
    if (SameIgnoringCase(word, "true") || SameIgnoringCase(word, "false") ||
        SameIgnoringCase(word, "null")) {
      std::transform(text_.begin() + static_cast<std::ptrdiff_t>(at_),
                     text_.begin() + static_cast<std::ptrdiff_t>(end),
                     text_.begin() + static_cast<std::ptrdiff_t>(at_), [](char c) {
                       return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                     });
    }
    last_ = end - 1;
    at_ = end - 1;
  }

  std::string& text_;
  std::size_t at_ = 0;
  std::size_t last_ = std::string::npos;  // the last byte outside comments and spaces
  bool in_string_ = false;
  bool escaped_ = false;
};

// Where the owner wrote a setting, the likeliest first: in "General", under a key or in a
// "General" of another letter case or spelling, under a misspelt key there, outside "General".
std::vector<const WrittenMember*> Candidates(const WrittenConfig& written, const char* key) {
  std::vector<const WrittenMember*> found;
  if (const WrittenMember* exact = LastSetting(written, key)) {
    found.push_back(exact);
  }
  for (auto it = written.general_members.rbegin(); it != written.general_members.rend(); ++it) {
    if (SameIgnoringCase(it->member.key, key) && (found.empty() || &it->member != found.front())) {
      found.push_back(&it->member);
    }
  }
  for (auto it = written.general_members.rbegin(); it != written.general_members.rend(); ++it) {
    if (!SameIgnoringCase(it->member.key, key) && NearestSetting(it->member.key) == key) {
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
    if (SameIgnoringCase(text, "true") || SameIgnoringCase(text, "false")) {
      return SameIgnoringCase(text, "true");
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

}  // namespace

Suggestion SuggestedConfig(std::string text, const WrittenConfig& written) {
  std::string intended_text = Decoded(std::move(text));
  Repair(intended_text).Run();
  const WrittenConfig intended = ReadWrittenConfig(intended_text);
  const std::optional<std::size_t> stopped_on = StoppedOn(intended, intended_text);
  intended_text = std::string();

  Suggestion suggestion;
  ordered_json general = ordered_json::object();
  bool any_kept = false;
  for (const cradlebond::Setting& setting : cradlebond::kSettings) {
    const std::vector<const WrittenMember*> candidates = Candidates(intended, setting.key);
    std::optional<ordered_json> value;
    for (auto it = candidates.begin(); it != candidates.end() && !value; ++it) {
      value = Kept(setting, **it);
    }
    any_kept = any_kept || value.has_value();
    if (!value && setting.presence == cradlebond::Presence::kOptional) {
      continue;  // a file without it means its default
    }
    if (!value) {
      const std::string filled = FilledIn(setting);
      value = ordered_json::parse(filled);
      const std::string name = cradlebond::QualifiedKey(setting.key);
      suggestion.filled_in.push_back({SettingPlace(written, setting.key), Severity::kNote,
                                      fmt::format("filled in: {} {}; the suggested file has {}",
                                                  name, WhyNotKept(candidates, stopped_on), filled),
                                      "", name});
    }
    general[setting.key] = std::move(*value);
  }
  if (!any_kept) {
    return {};
  }
  suggestion.file = ordered_json{{cradlebond::kSettingsObject, std::move(general)}};
  return suggestion;
}

}  // namespace sandbox::check_config
