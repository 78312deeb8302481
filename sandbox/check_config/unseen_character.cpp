/*
 * Finds characters that show as nothing or as a blank at the ends of UTF-8 text, and names them
 * for a message. Both end checks find where a character begins and leave the lookup in the range
 * table to one helper; the word check repeats them to strip a whole run from one end. Malformed
 * bytes count as seen, so stripping stops at them.
 */
#include "sandbox/check_config/unseen_character.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "sandbox/check_config/text_encoding.hpp"

namespace sandbox::check_config {
namespace {

// Both ends belong to the range; a single character has `first` equal to `last`.
struct UnseenRange {
  char32_t first;
  char32_t last;
  const char* kind;
};

constexpr const char* kFormat = "a format character that does not show";
constexpr const char* kSpace = "a space";
constexpr const char* kNoBreakSpace = "a no-break space";
constexpr const char* kControl = "a control character";

// Unicode's White_Space and Default_Ignorable characters (Cf, the fillers), sorted.
constexpr std::array kUnseen = {
    UnseenRange{0x0000, 0x0008, kControl},
    UnseenRange{0x0009, 0x0009, "a tab"},
    UnseenRange{0x000A, 0x001F, kControl},
    UnseenRange{0x0020, 0x0020, kSpace},
    UnseenRange{0x007F, 0x009F, kControl},
    UnseenRange{0x00A0, 0x00A0, kNoBreakSpace},
    UnseenRange{0x00AD, 0x00AD, "a soft hyphen, which does not show"},
    UnseenRange{0x034F, 0x034F, kFormat},
    UnseenRange{0x061C, 0x061C, kFormat},
    UnseenRange{0x115F, 0x1160, "a filler that shows as a blank"},
    UnseenRange{0x1680, 0x1680, kSpace},
    UnseenRange{0x17B4, 0x17B5, kFormat},
    UnseenRange{0x180B, 0x180F, kFormat},
    UnseenRange{0x2000, 0x2006, kSpace},
    UnseenRange{0x2007, 0x2007, kNoBreakSpace},
    UnseenRange{0x2008, 0x200A, kSpace},
    UnseenRange{0x200B, 0x200F, kFormat},
    UnseenRange{0x2028, 0x2029, "a line or paragraph separator"},
    UnseenRange{0x202A, 0x202E, kFormat},
    UnseenRange{0x202F, 0x202F, kNoBreakSpace},
    UnseenRange{0x205F, 0x205F, kSpace},
    UnseenRange{0x2060, 0x206F, kFormat},
    UnseenRange{0x3000, 0x3000, "an ideographic space"},
    UnseenRange{0x3164, 0x3164, "a filler that shows as a blank"},
    UnseenRange{0xFE00, 0xFE0F, kFormat},
    UnseenRange{0xFEFF, 0xFEFF, "a byte-order mark (a no-break space of no width)"},
    UnseenRange{0xFFA0, 0xFFA0, "a filler that shows as a blank"},
    UnseenRange{0xFFF0, 0xFFFB, kFormat},
    UnseenRange{0x1BCA0, 0x1BCA3, kFormat},
    UnseenRange{0x1D173, 0x1D17A, kFormat},
    UnseenRange{0xE0000, 0xE0FFF, kFormat},
};

// Gives none both for a character outside the table and for bytes at `at` that are not well-formed
// UTF-8.
std::optional<UnseenCharacter> UnseenAt(std::string_view text, std::size_t at) {
  const std::size_t length = Utf8SequenceLength(text, at);
  if (length == 0) {
    return std::nullopt;
  }
  const char32_t code_point = cradlebond::DecodedUtf8(text.substr(at, length));
  const auto* range = std::find_if(kUnseen.begin(), kUnseen.end(), [code_point](const auto& r) {
    return code_point >= r.first && code_point <= r.last;
  });
  if (range == kUnseen.end()) {
    return std::nullopt;
  }
  // `kind` points to a string literal, so the result may outlive `text`.
  return UnseenCharacter{code_point, range->kind};
}

}  // namespace

std::optional<UnseenCharacter> UnseenAtStart(std::string_view text) {
  return text.empty() ? std::nullopt : UnseenAt(text, 0);
}

std::optional<UnseenCharacter> UnseenAtEnd(std::string_view text) {
  // A sequence is at most four bytes long.
  for (std::size_t back = 1; back <= std::min<std::size_t>(4, text.size()); ++back) {
    const std::size_t at = text.size() - back;
    // Stepping back from the end, the first offset whose sequence reaches exactly to the end is
    // the last character. For E2 80 8B the offsets one and two back hold continuation bytes, which
    // start no sequence; three back gives length 3, U+200B.
    if (Utf8SequenceLength(text, at) == back) {
      return UnseenAt(text, at);
    }
  }
  return std::nullopt;
}

std::optional<UnseenWordEnd> UnseenEndOf(std::string_view word) {
  // The start wins when both ends have one: for U+200B, "admin", space, the result names U+200B
  // and `seen` is "admin" with its space still there.
  const bool at_start = UnseenAtStart(word).has_value();
  const std::optional<UnseenCharacter> first = at_start ? UnseenAtStart(word) : UnseenAtEnd(word);
  if (!first) {
    return std::nullopt;
  }
  std::string_view seen = word;
  while (at_start && !seen.empty() && UnseenAtStart(seen)) {
    // The length is not 0 here, since UnseenAtStart has just decoded this character; a 0 would
    // loop for ever.
    seen.remove_prefix(Utf8SequenceLength(seen, 0));
  }
  while (!at_start && !seen.empty() && UnseenAtEnd(seen)) {
    std::size_t back = 1;
    // Ends within four steps, because UnseenAtEnd has just found a whole sequence there.
    while (Utf8SequenceLength(seen, seen.size() - back) != back) {
      ++back;
    }
    seen.remove_suffix(back);
  }
  // `seen` is empty when the word holds nothing but unseen characters.
  return UnseenWordEnd{*first, at_start, std::string(seen)};
}

std::string CodePointName(char32_t code_point) {
  // Four digits are the least, not the most: 0x20 gives "U+0020", 0x1D173 gives "U+1D173".
  return fmt::format("U+{:04X}", static_cast<unsigned>(code_point));
}

}  // namespace sandbox::check_config
