#pragma once

#include <cstddef>
#include <string_view>

namespace cradlebond {

// The fewest single-letter edits (insert, remove, replace, swap two neighbours) that turn `a`
// into `b`: how near a mistyped name is to one that is there.
std::size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace cradlebond
