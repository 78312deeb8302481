/*
 * Copies the command word out of a raw chat message, so that the chat callback can compare it with
 * the configured word.
 */
#include "imprint/message_pieces.hpp"

#include <cstdint>

namespace cradlebond {

TArray<FString> FirstPieceOf(const FString* message) {
  TArray<FString> pieces;
  if (message == nullptr || message->GetData() == nullptr || message->Count() <= 0) {
    return pieces;
  }
  const FStringUnit* units = message->GetData();
  const std::int32_t count = message->Count();
  std::int32_t start = 0;
  while (start < count && units[start] == u' ') {
    ++start;
  }
  std::int32_t end = start;
  // A zero unit also ends the word, keeping a counted terminator out of it: "  ab c" gives start
  // 2, end 4.
  while (end < count && units[end] != 0 && units[end] != u' ') {
    ++end;
  }
  if (end > start) {
    pieces.Emplace(FString::FromUnits(units + start, static_cast<std::size_t>(end - start)));
  }
  return pieces;
}

bool SameText(const FString& left, const FString& right) {
  return left.Equals(right.GetData(), right.Len());
}

}  // namespace cradlebond
