/*
 * Turns argument words into typed values, and throws ScriptError with the offending word quoted
 * when the whole word does not fit. The integer parsers share one template, which ParseSeconds
 * also uses for its whole part.
 */
#include "sandbox/script/script_values.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "sandbox/common/script_error.hpp"

namespace sandbox::script {
namespace {

// `what` completes the sentence, so callers pass a noun phrase: "x" is not a team.
[[noreturn]] void Bad(std::string_view word, std::string_view what) {
  throw ScriptError("\"" + std::string(word) + "\" is not " + std::string(what));
}

template <class Integer>
Integer ParseInteger(std::string_view word, std::string_view what) {
  Integer value{};
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  // from_chars stops at the first character it cannot use, so `stop` must reach the end or 12x
  // would pass as 12. It reports overflow as an error, and takes neither leading blanks nor a plus
  // sign.
  if (word.empty() || error != std::errc() || stop != end) {
    Bad(word, what);
  }
  return value;
}

}  // namespace

std::uint64_t ParseUnsigned64(std::string_view word, std::string_view what) {
  return ParseInteger<std::uint64_t>(word, what);
}

std::int32_t ParseInt32(std::string_view word, std::string_view what) {
  return ParseInteger<std::int32_t>(word, what);
}

bool ParseBool(std::string_view word, std::string_view what) {
  if (word == "true") {
    return true;
  }
  if (word == "false") {
    return false;
  }
  Bad(word, what);
}

float ParseFloat(std::string_view word, std::string_view what) {
  // strtof needs a terminated string, which a string_view does not promise.
  const std::string text(word);
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
  // otherwise refuse a good number.
  errno = 0;
  const float value = std::strtof(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE) {
    Bad(word, what);
  }
  return value;
}

std::int64_t ParseSeconds(std::string_view word) {
  constexpr std::string_view kWhat = "a non-negative number of seconds";
  const std::size_t point = word.find('.');
  const std::string_view whole = word.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : word.substr(point + 1);
  const auto digits_only = [](std::string_view part) {
    return part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // One side of the point may be empty, so `5.` and `.5` pass but `.` does not. A second point or
  // a sign fails the digit test. Twelve whole digits times 1,000,000 stay below 10^18, which fits
  // in 64 bits.
  if ((whole.empty() && fraction.empty()) || !digits_only(whole) || !digits_only(fraction) ||
      fraction.size() > 6 || whole.size() > 12) {
    Bad(word, kWhat);
  }
  std::int64_t micros = whole.empty() ? 0 : ParseInteger<std::int64_t>(whole, kWhat) * 1'000'000;
  // The first fraction digit is worth 100,000 microseconds and each later one a tenth of that:
  // 1.25 gives 1,000,000 + 200,000 + 50,000 = 1,250,000.
  std::int64_t scale = 100'000;
  for (const char digit : fraction) {
    micros += (digit - '0') * scale;
    scale /= 10;
  }
  return micros;
}

spdlog::level::level_enum ParseLogLevel(const std::string& word) {
  const spdlog::level::level_enum level = spdlog::level::from_str(word);
  // from_str answers off for a name it does not know, so off counts only when the word says so.
  if (level == spdlog::level::off && word != "off") {
    throw ScriptError("\"" + word +
                      "\" is no log level (trace, debug, info, warning, error, "
                      "critical)");
  }
  return level;
}

}  // namespace sandbox::script
