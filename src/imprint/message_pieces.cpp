#include "imprint/message_pieces.hpp"

#include <cstdint>

namespace cradlebond {

TArray<FString> SplitMessage(const FString* message) {
  TArray<FString> pieces;
  if (message == nullptr || message->GetData() == nullptr || message->Count() <= 0) {
    return pieces;
  }
  const FStringUnit* units = message->GetData();
  const std::int32_t count = message->Count();
  std::int32_t word_start = -1;
  for (std::int32_t i = 0;; ++i) {
    const bool at_end = i >= count || units[i] == 0;
    if (at_end || units[i] == u' ') {
      if (word_start >= 0) {
        pieces.Emplace(
            FString::FromUnits(units + word_start, static_cast<std::size_t>(i - word_start)));
        word_start = -1;
      }
      if (at_end) {
        break;
      }
    } else if (word_start < 0) {
      word_start = i;
    }
  }
  return pieces;
}

bool SameText(const FString& left, const FString& right) {
  return left.Equals(right.GetData(), right.Len());
}

}  // namespace cradlebond
