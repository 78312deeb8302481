#pragma once

#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

namespace sandbox::cli {

// Where the configuration reader stopped, in a server owner's words. For a syntax error: the
// file's line with a mark under the column the error names. Otherwise: each setting that the
// document, as the reader left it, lacks or holds as a value of another kind.
void PointAtProblem(const std::filesystem::path& file, const std::exception& error,
                    const nlohmann::json& document, std::ostream& out);

}  // namespace sandbox::cli
