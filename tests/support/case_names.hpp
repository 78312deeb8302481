#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace test_support {

// A case's name as ctest lists it and a terminal shows it: its number, then the ASCII letters
// and digits of `text` up to its first line break, each run of anything else between them
// one '_', at most 40 of them ("empty", "blank" or "symbols" where there are none). gtest
// allows nothing else in a name; the number keeps cases apart whose texts differ only in what
// is left out.
inline std::string CaseName(std::size_t index, std::string_view text) {
  text = text.substr(0, text.find('\n'));
  std::string words;
  bool gap = false;
  for (const char c : text) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!kept) {
      gap = !words.empty();
      continue;
    }
    if (words.size() >= 40) {
      break;
    }
    if (gap) {
      words += '_';
      gap = false;
    }
    words += c;
  }
  if (words.empty()) {
    words = text.empty()                                         ? "empty"
            : text.find_first_not_of(" \t") == std::string::npos ? "blank"
                                                                 : "symbols";
  }
  return std::to_string(index) + "_" + words;
}

// Names each case of a parameterized test by its number and how gtest prints it.
struct NumberedCaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return CaseName(info.index, ::testing::PrintToString(info.param));
  }
};

// Names each case of a parameterized test by its own `name` field.
struct NameField {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace test_support
