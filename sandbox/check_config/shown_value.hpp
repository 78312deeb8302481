#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Values from an owner's file shown to a person: never longer than a few lines however large
// or deep the value, and cut with a mark that says so.
namespace sandbox::check_config {

inline constexpr std::size_t kShownBytes = 80;
// The JSON library's text on an error, which quotes what it last read.
inline constexpr std::size_t kShownErrorBytes = 400;

// `text` itself up to about `limit` bytes, cut at a character's start, then "..." and how many
// bytes were left out.
std::string CutText(std::string_view text, std::size_t limit = kShownBytes);

// A name (a file's, a folder's) or a line that holds one, as shown: escaped as CutText escapes,
// never cut. A name may hold what acts on a terminal as well as a file may.
std::string ShownName(std::string_view name);

// `text` as a JSON string in double quotes, cut as CutText cuts.
std::string QuotedText(std::string_view text, std::size_t limit = kShownBytes);

// The value as compact JSON, written without recursion and cut after about `limit` bytes.
std::string ShownJson(const nlohmann::json& value, std::size_t limit = kShownBytes);

}  // namespace sandbox::check_config
