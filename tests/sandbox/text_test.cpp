// UTF-8 and the game's UTF-16 units.
#include "sandbox/host/text.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "case_names.hpp"

namespace {

// Takes the units as they are, without checking pairs, so a case can hold half of a surrogate
// pair.
FWideString Units(std::initializer_list<char16_t> units) {
  FWideString text;
  for (const char16_t unit : units) {
    text += static_cast<FStringUnit>(unit);
  }
  return text;
}

struct DecodeCase {
  const char* utf8;
  FWideString units;
};

// Prints the bytes in escaped form, because many cases are not valid UTF-8 and would garble the
// test's output.
std::ostream& operator<<(std::ostream& out, const DecodeCase& c) {
  return out << ::testing::PrintToString(std::string(c.utf8));
}

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, GivesUnitsAndReplacesWhatIsInvalid) {
  EXPECT_EQ(sandbox::FromUtf8(GetParam().utf8), GetParam().units);
}

// Invalid input is replaced byte by byte, not as a whole sequence. The overlong C0 AF gives two
// FFFD, the encoded surrogate three, and F4 90 80 80, which lies above the last code point 10FFFF,
// four. A valid character after a bad byte survives, as the x after C3 shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    ::testing::Values(DecodeCase{"ab", Units({'a', 'b'})}, DecodeCase{"\xC3\xA4", Units({0xE4})},
                      DecodeCase{"\xE2\x82\xAC", Units({0x20AC})},
                      DecodeCase{"\xF0\x9F\x98\x80", Units({0xD83D, 0xDE00})},
                      DecodeCase{"\xC3", Units({0xFFFD})},              // cut short
                      DecodeCase{"\xC0\xAF", Units({0xFFFD, 0xFFFD})},  // overlong
                      DecodeCase{"\xFFx", Units({0xFFFD, 'x'})},
                      DecodeCase{"\xC3x", Units({0xFFFD, 'x'})},
                      DecodeCase{"\xED\xA0\x80", Units({0xFFFD, 0xFFFD, 0xFFFD})},  // surrogate
                      DecodeCase{"\xF4\x90\x80\x80", Units({0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD})}),
    test_support::NumberedCaseName());

TEST(Utf8Decoding, KeepsThreeByteSurrogatesWhenAsked) {
  // The second argument lets an encoded surrogate through: ED A0 80 carries the bits of D800 and
  // becomes that one unit instead of three replacements.
  EXPECT_EQ(sandbox::FromUtf8("\xED\xA0\x80z", true), Units({0xD800, 'z'}));
}

struct EncodeCase {
  FWideString units;
  const char* utf8;
};

std::ostream& operator<<(std::ostream& out, const EncodeCase& c) {
  return out << ::testing::PrintToString(std::string(c.utf8));
}

class Utf8Encoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Utf8Encoding, JoinsPairsAndReplacesLoneSurrogates) {
  EXPECT_EQ(sandbox::ToUtf8(GetParam().units), GetParam().utf8);
}

// The pair D83D DE00 joins to 1F600 and takes four bytes. A half without its partner becomes EF BF
// BD, the encoding of FFFD, whether another character follows it or the text ends. A pair in the
// wrong order counts as two lone halves.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Encoding,
    ::testing::Values(EncodeCase{Units({'h', 'i'}), "hi"},
                      EncodeCase{Units({0xE4, 0x20AC}), "\xC3\xA4\xE2\x82\xAC"},
                      EncodeCase{Units({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80"},
                      EncodeCase{Units({0xD83D, 'x'}), "\xEF\xBF\xBDx"},
                      EncodeCase{Units({0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      EncodeCase{Units({'a', 0xD800}), "a\xEF\xBF\xBD"}),
    test_support::NumberedCaseName());

}  // namespace
