#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

inline std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// One line of a diff: ' ' in both texts, '-' only in the expected one, '+' only in the actual.
struct DiffLine {
  char mark;
  std::string_view text;
};

// The longest common subsequence of lines, walked from the start: the diff that changes
// fewest lines, which is what a reader wants to see of two long, mostly equal texts.
inline std::vector<DiffLine> DiffLines(const std::vector<std::string_view>& expected,
                                       const std::vector<std::string_view>& actual) {
  const std::size_t n = expected.size();
  const std::size_t m = actual.size();
  // common[i][j]: the common lines of expected[i..] and actual[j..].
  std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      common[i][j] = expected[i] == actual[j] ? common[i + 1][j + 1] + 1
                                              : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::vector<DiffLine> diff;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && expected[i] == actual[j]) {
      diff.push_back({' ', expected[i++]});
      ++j;
    } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
      diff.push_back({'-', expected[i++]});
    } else {
      diff.push_back({'+', actual[j++]});
    }
  }
  return diff;
}

// The lines that differ, each with up to `context` equal lines around it, and "..." where
// equal lines are left out; empty when the texts are equal.
inline std::string LineDiff(std::string_view expected, std::string_view actual,
                            std::size_t context = 3) {
  const std::vector<DiffLine> diff = DiffLines(Lines(expected), Lines(actual));
  std::vector<bool> shown(diff.size(), false);
  bool changed = false;
  for (std::size_t k = 0; k < diff.size(); ++k) {
    if (diff[k].mark != ' ') {
      changed = true;
      const auto from = static_cast<std::ptrdiff_t>(k > context ? k - context : 0);
      const auto to = static_cast<std::ptrdiff_t>(std::min(k + context + 1, diff.size()));
      std::fill(shown.begin() + from, shown.begin() + to, true);
    }
  }
  if (!changed) {
    return {};
  }
  std::ostringstream out;
  bool gap = false;
  for (std::size_t k = 0; k < diff.size(); ++k) {
    if (!shown[k]) {
      gap = true;
      continue;
    }
    out << (gap ? "...\n" : "") << diff[k].mark << ' ' << diff[k].text << '\n';
    gap = false;
  }
  out << (gap ? "...\n" : "");
  return out.str();
}

// EXPECT_PRED_FORMAT2(test_support::SameLines, expected, actual): on a difference, the lines
// that differ ("-" expected, "+" actual) instead of both texts escaped whole.
inline ::testing::AssertionResult SameLines(const char* expected_expression,
                                            const char* actual_expression,
                                            std::string_view expected, std::string_view actual) {
  if (expected == actual) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << actual_expression << " differs from " << expected_expression << " (- "
         << expected_expression << ", + " << actual_expression << "):\n"
         << (LineDiff(expected, actual).empty() ? "the same lines, but not the same line ends\n"
                                                : LineDiff(expected, actual));
}

}  // namespace test_support
