#pragma once

#include <string_view>

#include "host/text_units.hpp"

namespace test_support {

// The game's units for a text that a test writes as a char16_t literal (u"/imprint"). The unit
// is wchar_t where that is 16 bits wide (Windows) and char16_t elsewhere, and no literal is both;
// each unit is kept as it is, a zero or a lone surrogate too.
inline FWideString Units(std::u16string_view text) { return {text.begin(), text.end()}; }

}  // namespace test_support
