#pragma once

#include "host/fstring.hpp"
#include "host/tarray.hpp"

namespace cradlebond {

// The words of a chat message: runs of units between single spaces (U+0020 only), empty runs
// dropped, each a new string. Reads no further than the message's count, zero or not.
TArray<FString> SplitMessage(const FString* message);

// Unit for unit, terminating zero included; the empty text equals only the empty text.
bool SameText(const FString& left, const FString& right);

}  // namespace cradlebond
