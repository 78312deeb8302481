#pragma once

#include <spdlog/common.h>

#include <cstdint>
#include <string>
#include <string_view>

// Reading argument values; each throws ScriptError naming `what` when the word is not one.
namespace sandbox::script {

std::uint64_t ParseUnsigned64(std::string_view word, std::string_view what);
std::int32_t ParseInt32(std::string_view word, std::string_view what);
// "true" or "false".
bool ParseBool(std::string_view word, std::string_view what);
// A decimal number read as a 32-bit float.
float ParseFloat(std::string_view word, std::string_view what);
// A non-negative decimal number of seconds, to the microsecond.
std::int64_t ParseSeconds(std::string_view word);
// One of spdlog's level names: trace, debug, info, warning, error, critical, off.
spdlog::level::level_enum ParseLogLevel(const std::string& word);

}  // namespace sandbox::script
