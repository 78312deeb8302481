#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/check_config/config_types.hpp"

namespace sandbox::check_config {

// Everything check-config says about a file. The verdict and the values are those of the
// plugin's own reader; the problems explain them from what the owner wrote.
struct ConfigVerdict {
  std::string file;  // as given
  std::string path;  // as a server's log record would name it: absolute
  bool starts = false;
  bool refused = false;                  // the reader refused the file, which ends a server's start
  std::optional<ConfigValues> settings;  // when it starts
  std::vector<ConfigProblem> problems;
  std::optional<MarkedLine> marked;
  std::optional<std::string> record;  // when the reader refuses the file
  // A file that would start, keeping every setting of the owner's that could be read; when it
  // does not start and something could be read.
  std::optional<nlohmann::ordered_json> suggestion;
  // Notes on the suggestion: the slips it reads through, then its values that are filled in
  // rather than the owner's.
  std::vector<ConfigProblem> suggestion_notes;
};

// `path` is the file as the server names it, where that is not `file` made absolute.
ConfigVerdict JudgeConfig(const std::string& file, const std::string& path = {});

// `file` made absolute, as a server's record names a file; kept as written when it is absolute.
std::string AbsolutePath(const std::string& file);

// The file a problem concerns, as given: the verdict's, or the problem's own.
const std::string& FileOf(const ConfigVerdict& verdict, const ConfigProblem& problem);

// "FILE:LINE:COLUMN: severity: text; hint", or "FILE: severity: ..." for the file as a whole.
std::string ProblemLine(const ConfigVerdict& verdict, const ConfigProblem& problem);

// The problem for tools: severity, line, column, setting, message, hint (null where unknown),
// and the file.
nlohmann::ordered_json ProblemObject(const ConfigVerdict& verdict, const ConfigProblem& problem);

}  // namespace sandbox::check_config
