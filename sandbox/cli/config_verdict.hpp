#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/cli/written_config.hpp"

namespace sandbox::cli {

// One thing to tell the owner about the file, where an editor should jump to for it.
struct ConfigProblem {
  std::optional<FilePosition> at;  // none: the file as a whole
  std::string severity;            // "error" (the start fails), "note" (why), "warning"
  std::string text;
};

// The line of the file that a syntax error names, for showing it with a mark.
struct MarkedLine {
  std::size_t number;
  std::string text;
  std::size_t column;
};

// The four settings as the plugin would use them, in UTF-8.
struct ConfigValues {
  bool RequireGroupToImprint = false;
  std::string AllowedGroup;
  bool AllowAdultImprinting = false;
  std::string ImprintCommand;
};

// Everything check-config says about a file. The verdict and the values are those of the
// plugin's own reader; the problems explain them from what the owner wrote.
struct ConfigVerdict {
  std::string file;  // as given
  std::string path;  // as a server's log record would name it: absolute
  bool starts = false;
  std::optional<ConfigValues> settings;  // when it starts
  std::vector<ConfigProblem> problems;
  std::optional<MarkedLine> marked;
  std::optional<std::string> record;  // when the reader refuses the file
  // A file that would start, keeping every setting of the owner's that could be read; when it
  // does not start.
  std::optional<nlohmann::ordered_json> suggestion;
};

ConfigVerdict JudgeConfig(const std::string& file);

// "FILE:LINE:COLUMN: severity: text", or "FILE: severity: text" for the file as a whole.
std::string ProblemLine(const ConfigVerdict& verdict, const ConfigProblem& problem);

}  // namespace sandbox::cli
