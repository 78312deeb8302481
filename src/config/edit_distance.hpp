#pragma once

#include <cstddef>
#include <string_view>

namespace cradlebond {

// The fewest single-letter edits (insert, remove, replace, swap two neighbours) that turn `a`
// into `b`: how near a mistyped name is to one that is there.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The most edits at which a name still reads as a slip of the same name, not another word.
inline constexpr std::size_t kNearEdits = 2;

}  // namespace cradlebond
