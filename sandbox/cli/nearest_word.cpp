/*
 * Finds the candidate closest to a mistyped word and phrases it as a hint for an error message.
 * NearestWord measures each candidate with Edits against a bound that tightens as better ones turn
 * up; DidYouMean wraps its answer, or gives an empty string when nothing is near enough.
 */
#include "sandbox/cli/nearest_word.hpp"

#include <algorithm>
#include <cstddef>

namespace sandbox::cli {
namespace {

constexpr std::size_t kMostEdits = 2;

// Optimal string alignment distance.
std::size_t Edits(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) {
    d[i][0] = i;
  }
  for (std::size_t j = 0; j <= b.size(); ++j) {
    d[0][j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t replace = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + replace});
      // Two swapped neighbours cost one edit: "laod" is 1 away from "load", where replacements
      // alone would make it 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> NearestWord(std::string_view word,
                                       const std::vector<std::string>& candidates) {
  std::optional<std::string> nearest;
  // An exclusive bound: a two-letter word allows one edit, an empty word matches nothing. On a tie
  // the earlier candidate stays.
  std::size_t fewest = std::min(kMostEdits + 1, word.size());
  for (const std::string& candidate : candidates) {
    const std::size_t edits = Edits(word, candidate);
    if (edits < fewest) {
      fewest = edits;
      nearest = candidate;
    }
  }
  return nearest;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates) {
  const std::optional<std::string> nearest = NearestWord(word, candidates);
  return nearest ? "; did you mean " + *nearest + "?" : "";
}

}  // namespace sandbox::cli
