// Argument values in scripts.
#include "sandbox/script/script_values.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "case_names.hpp"
#include "sandbox/common/script_error.hpp"

namespace {

using sandbox::ScriptError;

struct SecondsCase {
  const char* word;
  std::optional<std::int64_t> microseconds;  // none: an error
};

// GoogleTest prints a parameter with this operator, so a failing case shows the word that was
// parsed.
std::ostream& operator<<(std::ostream& out, const SecondsCase& c) { return out << c.word; }

class Seconds : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(Seconds, AreNonNegativeDecimalsToTheMicrosecond) {
  const SecondsCase& c = GetParam();
  if (c.microseconds) {
    EXPECT_EQ(sandbox::script::ParseSeconds(c.word), *c.microseconds);
  } else {
    EXPECT_THROW(sandbox::script::ParseSeconds(c.word), ScriptError);
  }
}

// Digits may be missing on one side of the point but not on both: ".25" and "2." parse, "." does
// not. "1.000001" gives 1,000,001 microseconds, while a seventh decimal is an error and is not
// rounded away. Signs and exponents are refused, even "+1".
INSTANTIATE_TEST_SUITE_P(
    Cases, Seconds,
    ::testing::Values(SecondsCase{"0", 0}, SecondsCase{"30", 30'000'000},
                      SecondsCase{"0.5", 500'000}, SecondsCase{".25", 250'000},
                      SecondsCase{"2.", 2'000'000}, SecondsCase{"1.000001", 1'000'001},
                      SecondsCase{"-1", std::nullopt}, SecondsCase{"", std::nullopt},
                      SecondsCase{".", std::nullopt}, SecondsCase{"1e3", std::nullopt},
                      SecondsCase{"1.0000001", std::nullopt}, SecondsCase{"1.2.3", std::nullopt},
                      SecondsCase{"+1", std::nullopt}),
    test_support::NumberedCaseName());

TEST(Values, IntegersMustFitTheirType) {
  // The largest 64-bit value is accepted and the next one is an error, not a wrap to 0. "-1" needs
  // its own check, since the C library's unsigned conversions accept a minus sign and wrap.
  EXPECT_EQ(sandbox::script::ParseUnsigned64("18446744073709551615", "id"), UINT64_MAX);
  EXPECT_THROW(sandbox::script::ParseUnsigned64("18446744073709551616", "id"), ScriptError);
  EXPECT_THROW(sandbox::script::ParseUnsigned64("-1", "id"), ScriptError);
  EXPECT_EQ(sandbox::script::ParseInt32("-2147483648", "team"), INT32_MIN);
  EXPECT_THROW(sandbox::script::ParseInt32("2147483648", "team"), ScriptError);
  // The whole word must be a number; leading digits are not enough.
  EXPECT_THROW(sandbox::script::ParseInt32("7x", "team"), ScriptError);
}

TEST(Values, BooleansAndFloats) {
  EXPECT_TRUE(sandbox::script::ParseBool("true", "b"));
  EXPECT_FALSE(sandbox::script::ParseBool("false", "b"));
  EXPECT_THROW(sandbox::script::ParseBool("yes", "b"), ScriptError);
  // Exact equality holds because the result is the same nearest float that the compiler picks for
  // 0.1F.
  EXPECT_EQ(sandbox::script::ParseFloat("0.1", "q"), 0.1F);
  EXPECT_THROW(sandbox::script::ParseFloat("0.1x", "q"), ScriptError);
  // The largest float is about 3.4e38, so this is out of range and has to be an error rather than
  // infinity.
  EXPECT_THROW(sandbox::script::ParseFloat("1e99", "q"), ScriptError);
}

}  // namespace
