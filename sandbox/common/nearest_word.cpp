/*
 * Makes one pass over the candidates, keeping the closest so far, and lets DidYouMean turn the
 * result into a suffix for a message.
 */
#include "sandbox/common/nearest_word.hpp"

#include <algorithm>
#include <cstddef>

#include "config/edit_distance.hpp"

namespace sandbox {

std::optional<std::string> NearestWord(std::string_view word,
                                       const std::vector<std::string>& candidates) {
  std::optional<std::string> nearest;
  // An exclusive bound: a two-letter word accepts at most one edit, and an empty word gives 0, so
  // nothing matches.
  std::size_t fewest = std::min(cradlebond::kNearEdits + 1, word.size());
  for (const std::string& candidate : candidates) {
    const std::size_t edits = cradlebond::EditDistance(word, candidate);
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

}  // namespace sandbox
