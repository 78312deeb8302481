#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

// The candidate a mistyped word most likely meant: the one fewest single-letter edits away
// (insert, delete, replace, swap two neighbours), if that is at most `cradlebond::kNearEdits` and
// fewer than the word's length; the first in order among equals. None when nothing is that close.
std::optional<std::string> NearestWord(std::string_view word,
                                       const std::vector<std::string>& candidates);

// "; did you mean WORD?" for the nearest candidate, or "" when none is near.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace sandbox
