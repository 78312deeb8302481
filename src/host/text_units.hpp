#pragma once

#include <string>
#include <type_traits>

// The game's strings are UTF-16 on every platform. Where wchar_t is 16 bits wide (Windows) the
// host speaks wchar_t; elsewhere it is 32 bits wide, so char16_t stands in.
using FStringUnit = std::conditional_t<sizeof(wchar_t) == 2, wchar_t, char16_t>;
using FWideString = std::basic_string<FStringUnit>;

static_assert(sizeof(FStringUnit) == 2, "game strings hold 16-bit units");
