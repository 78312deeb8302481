// Suggestions for mistyped command words.
#include "sandbox/common/nearest_word.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "case_names.hpp"

namespace {

// Checks which known word is suggested for a mistyped one, running each typed word against this
// one list. The order of the list matters: sat is one letter away from both say and set, and the
// earlier of them wins.
const std::vector<std::string> kWords = {"aim",  "echo", "exit", "expect", "help", "load",
                                         "quit", "say",  "set",  "unload", "wait"};

// The expected suggestion, or an empty optional when nothing is close enough to offer.
struct Case {
  const char* typed;
  std::optional<std::string> meant;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.typed; }

class NearestWord : public ::testing::TestWithParam<Case> {};

TEST_P(NearestWord, SuggestsTheCloseWordOrNone) {
  EXPECT_EQ(sandbox::NearestWord(GetParam().typed, kWords), GetParam().meant);
}

// Two missing letters are still accepted for unlo, but ex gets no suggestion: exit is two letters
// away, as many as were typed, so nearly any short word would fit. At the other end, unloading is
// three letters longer than unload and is too far off.
INSTANTIATE_TEST_SUITE_P(Cases, NearestWord,
                         ::testing::Values(Case{"sya", "say"},         // neighbours swapped
                                           Case{"ecoh", "echo"},       // neighbours swapped
                                           Case{"lod", "load"},        // a letter left out
                                           Case{"expectt", "expect"},  // a letter too many
                                           Case{"wiat", "wait"},       // swapped
                                           Case{"hepl", "help"},       // swapped
                                           Case{"unlod", "unload"},    // one left out
                                           Case{"unlo", "unload"},     // two left out
                                           Case{"sat", "say"},         // first among equals
                                           Case{"bogus", std::nullopt},
                                           Case{"ex", std::nullopt},  // as far as its length
                                           Case{"x", std::nullopt}, Case{"", std::nullopt},
                                           Case{"unloading", std::nullopt}),
                         test_support::NumberedCaseName());

}  // namespace
