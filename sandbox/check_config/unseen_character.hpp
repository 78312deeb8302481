#pragma once

#include <optional>
#include <string>
#include <string_view>

// Characters that an owner cannot see in an editor or a terminal: a word that begins or ends
// with one looks like the word without it, which is what players then type.
namespace sandbox::check_config {

struct UnseenCharacter {
  char32_t code_point;
  const char* kind;  // "a no-break space", "a format character that does not show", ...
};

// The first or the last character of `text` (UTF-8), when it shows as nothing or as a blank:
// format characters, spaces of every kind, tabs and other controls, byte-order marks, fillers.
std::optional<UnseenCharacter> UnseenAtStart(std::string_view text);
std::optional<UnseenCharacter> UnseenAtEnd(std::string_view text);

// An unseen character at either end of a word, the first one first, and the word as it looks:
// without the unseen characters at that end.
struct UnseenWordEnd {
  UnseenCharacter character;
  bool at_start;
  std::string seen;
};
std::optional<UnseenWordEnd> UnseenEndOf(std::string_view word);

// "U+200B".
std::string CodePointName(char32_t code_point);

}  // namespace sandbox::check_config
