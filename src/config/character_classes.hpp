#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What a player sees of a character in the chat. A command word holding one that shows as
// nothing or as a blank looks like another word, and players type the word they see; the host
// also splits a message at blanks. Decided by Unicode's general category and its Default_Ignorable
// property (Unicode 15.0), so every such character counts, not a list of the known ones.
namespace cradlebond {

enum class CharacterClass {
  kSeen,         // shows, or combines with the character before it
  kSpace,        // Zs: a space separator of any width, the no-break ones too
  kSeparator,    // Zl, Zp: a line or paragraph separator
  kControl,      // Cc: tab, line breaks, the other controls
  kFormat,       // Cf: zero width spaces and joiners, bidi controls, soft hyphen, byte-order mark
  kIgnorable,    // Default_Ignorable of another category: fillers, variation selectors
  kBlankSymbol,  // a symbol that stands for no character: U+2800 (blank Braille), U+FFFC
  kMark,         // Mn, Mc, Me: a combining mark, unseen where it has nothing to combine with
};

CharacterClass ClassOf(char32_t code_point);

// A character of a word that does not show there.
struct UnseenCharacter {
  char32_t code_point;
  std::size_t number;  // which character of the word it is, from 1
  CharacterClass character_class;
};

// The first character of `word` (well-formed UTF-8) that does not show: of every class but
// kSeen, a mark only at the start of the word or after another unseen character.
std::optional<UnseenCharacter> FirstUnseenCharacter(std::string_view word);

// What the character is, for an owner: "U+200B, a format character that does not show".
std::string DescribedCharacter(const UnseenCharacter& character);

// `word` with every character that does not show written as its JSON escape (\u200B), so that
// the text shows where it is and can be found in the file; a space, which shows between quotes,
// stays.
std::string WithUnseenEscaped(std::string_view word);

}  // namespace cradlebond
