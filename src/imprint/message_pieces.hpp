#pragma once

#include "host/fstring.hpp"
#include "host/tarray.hpp"

namespace cradlebond {

// The pieces of a chat message as far as the command looks at them: its first word, or none.
// Words are runs of units between single spaces (U+0020 only), empty runs dropped. Only the
// first is built, and the scan stops at its end, so the work and storage for a message are
// bounded by its leading spaces and first word. Reads no further than the message's count, zero
// or not.
TArray<FString> FirstPieceOf(const FString* message);

// Unit for unit, terminating zero included; the empty text equals only the empty text.
bool SameText(const FString& left, const FString& right);

}  // namespace cradlebond
