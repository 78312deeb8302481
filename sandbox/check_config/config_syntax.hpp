#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sandbox/check_config/config_types.hpp"

namespace sandbox::check_config {

// The reader's syntax error `what` in `text` (the file's bytes), at the place it names, and a
// note on what the owner likely did: an empty file, another encoding, a comma before the end,
// a comment. The line it names goes to `marked` where showing it helps.
std::vector<ConfigProblem> ExplainSyntax(const std::string& text, const std::string& what,
                                         std::optional<MarkedLine>& marked);

// Where the JSON library's syntax error `what` says the file breaks.
std::optional<FilePosition> PlaceOfSyntaxError(const std::string& what);

// Where a number that the reader could not hold stands in the file, from its error `what`.
std::optional<FilePosition> PlaceOfNumber(const std::string& text, const std::string& what);

}  // namespace sandbox::check_config
