#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

// The game's strings are UTF-16 on every platform. Where wchar_t is 16 bits wide (Windows) the
// host speaks wchar_t; elsewhere it is 32 bits wide, so char16_t stands in.
using FStringUnit = std::conditional_t<sizeof(wchar_t) == 2, wchar_t, char16_t>;
using FWideString = std::basic_string<FStringUnit>;

static_assert(sizeof(FStringUnit) == 2, "game strings hold 16-bit units");

// Whether a byte of UTF-8 text continues a character rather than starting one: text is cut
// only before a byte that starts one.
inline constexpr bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

// The characters (code points) of UTF-8 text, as an owner counts the letters of a text.
inline std::size_t CharactersIn(std::string_view utf8) {
  std::size_t characters = 0;
  for (const char byte : utf8) {
    characters += IsUtf8Continuation(byte) ? 0 : 1;
  }
  return characters;
}
