#pragma once

#include <string>

#include "host/fstring.hpp"
#include "host/text_units.hpp"

namespace sandbox {

// The units an FString holds before its terminating zero (or its first zero unit), read only
// within its count. An FString with a count but no storage is a plugin bug.
FWideString FStringUnits(const FString& text);
std::string FStringToUtf8(const FString& text);

}  // namespace sandbox
