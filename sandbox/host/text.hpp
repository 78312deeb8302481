#pragma once

#include <string>
#include <string_view>

#include "host/text_units.hpp"

// Conversions between the game's UTF-16 units and the UTF-8 the sandbox prints and reads.
namespace sandbox {

// Pairs become one character; a lone surrogate becomes U+FFFD, as it cannot be written.
std::string ToUtf8(std::basic_string_view<FStringUnit> units);

// Each invalid sequence becomes U+FFFD. With `keep_lone_surrogates`, a surrogate written as a
// three-byte sequence (as script escapes produce for \uD800 and the like) is kept as that one
// unit, so that scripts can hand the plugin text no UTF-8 could carry.
FWideString FromUtf8(std::string_view bytes, bool keep_lone_surrogates = false);

// Appends one code point as UTF-8 (one to four bytes); surrogates are written as they are.
void AppendCodePointAsUtf8(std::string& out, char32_t code);

// Appends `unit` as UTF-8, surrogates included (three bytes each); FromUtf8 with
// `keep_lone_surrogates` reads them back.
void AppendUnitAsUtf8(std::string& out, char16_t unit);

}  // namespace sandbox
