// A failing comparison of two long texts shows what changed and where, and little else.
#include "line_diff.hpp"

#include <gtest/gtest.h>

#include <string>

#include "case_names.hpp"

namespace {

struct DiffCase {
  std::string expected;
  std::string actual;
  std::string diff;
};

class LineDiffOf : public ::testing::TestWithParam<DiffCase> {};

TEST_P(LineDiffOf, ShowsTheChangedLinesWithTheirContext) {
  EXPECT_EQ(test_support::LineDiff(GetParam().expected, GetParam().actual, 1), GetParam().diff);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineDiffOf,
    ::testing::Values(DiffCase{"a\nb\nc\n", "a\nb\nc\n", ""},
                      DiffCase{"a\nb\nc\nd\ne\nf\ng\n", "a\nb\nc\nX\ne\nf\ng\n",
                               "...\n  c\n- d\n+ X\n  e\n...\n"},
                      DiffCase{"a\nb\n", "a\nnew\nb\n", "  a\n+ new\n  b\n"},
                      DiffCase{"a\ngone\nb\nc\nd\n", "a\nb\nc\nd\n", "  a\n- gone\n  b\n...\n"},
                      DiffCase{"1\n2\n3\n4\n5\n6\n7\n", "X\n2\n3\n4\n5\n6\nY\n",
                               "- 1\n+ X\n  2\n...\n  6\n- 7\n+ Y\n"},
                      DiffCase{"", "only\n", "+ only\n"}),
    [](const ::testing::TestParamInfo<DiffCase>& param) {
      // An equal pair has an empty diff, which would say nothing in a test name. gtest expects
      // letters, digits and underscores there, so a raw diff with spaces and newlines cannot serve
      // as it is.
      return test_support::CaseName(param.index,
                                    param.param.diff.empty() ? "equal" : param.param.diff);
    });

TEST(SameLines, NamesBothSidesAndGivesTheDiffInsteadOfTheTexts) {
  const std::string expected = "{\n  \"event\": \"lookup\",\n  \"name\": \"A\"\n}";
  const std::string actual = "{\n  \"event\": \"lookup\",\n  \"name\": \"B\"\n}";
  const ::testing::AssertionResult result =
      test_support::SameLines("floor", "plugin", expected, actual);
  ASSERT_FALSE(result);
  // The wrapping std::string makes EXPECT_EQ compare contents; message() returns a C string, which
  // would be compared by pointer.
  EXPECT_EQ(std::string(result.message()),
            "plugin differs from floor (- floor, + plugin):\n"
            "  {\n    \"event\": \"lookup\",\n-   \"name\": \"A\"\n+   \"name\": \"B\"\n  }\n");
  EXPECT_TRUE(test_support::SameLines("floor", "plugin", expected, expected));
}

}  // namespace
