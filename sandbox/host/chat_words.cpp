/*
 * Cuts the command word out of a line and compares words without case. Views go in and come out,
 * so the word found lives only as long as the line's own units.
 */
#include "sandbox/host/chat_words.hpp"

#include <algorithm>

namespace sandbox {
namespace {

constexpr FStringUnit kSpace = ' ';

FStringUnit FoldAsciiCase(FStringUnit unit) {
  return unit >= 'A' && unit <= 'Z' ? static_cast<FStringUnit>(unit - 'A' + 'a') : unit;
}

UnitView UpToFirstNul(UnitView text) { return text.substr(0, text.find(FStringUnit{0})); }

}  // namespace

UnitView FirstWord(UnitView line) {
  const UnitView text = UpToFirstNul(line);
  // For a line of spaces the search gives npos, which substr would throw on; min makes it the
  // size.
  const UnitView rest = text.substr(std::min(text.find_first_not_of(kSpace), text.size()));
  return rest.substr(0, rest.find(kSpace));
}

bool SameIgnoringAsciiCase(UnitView left, UnitView right) {
  return std::equal(
      left.begin(), left.end(), right.begin(), right.end(),
      [](FStringUnit a, FStringUnit b) { return FoldAsciiCase(a) == FoldAsciiCase(b); });
}

}  // namespace sandbox
