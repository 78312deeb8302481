#pragma once

#include <string_view>

#include "host/text_units.hpp"

// How the host finds the command a line is for: it reads the line as zero-terminated text, so
// nothing after a NUL counts; splits it on spaces, dropping empty pieces; and compares the first
// piece with each registered word, ASCII letters without regard to case. Chat, console and RCON
// lines are all matched so.
namespace sandbox {

using UnitView = std::basic_string_view<FStringUnit>;

// The line's first piece as the host reads it; empty when it has none.
UnitView FirstWord(UnitView line);
// Equal units, but for ASCII letters, which are equal in either case: how a line's first piece
// is compared with a registered word.
bool SameIgnoringAsciiCase(UnitView left, UnitView right);

}  // namespace sandbox
