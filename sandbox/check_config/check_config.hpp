#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}  // namespace CLI

namespace sandbox::check_config {

struct CheckConfigOptions {
  std::vector<std::string> files;
  // A server's folder: its plugin's file is checked after `files`.
  std::string server_dir;
  bool json = false;
  // Every warning fails the check, for scripts that deploy a file only when nothing is amiss.
  bool strict = false;
};

// Registers the check-config subcommand of `app`, filling `options`.
CLI::App& AddCheckConfigCommand(CLI::App& app, CheckConfigOptions& options);

// Reads each file with the plugin's own configuration reader and prints the verdicts to `out`,
// one after the other (with `json`, one JSON object a line). The worst status of the files.
int CheckConfigs(const CheckConfigOptions& options, std::ostream& out);

// CheckConfigs, but a check that cannot finish (memory, a failed write) fails with 1 and says why
// on `errors`: it never ends the process otherwise.
int CheckConfigsOrSayWhyNot(const CheckConfigOptions& options, std::ostream& out,
                            std::ostream& errors);

// Reads `file` with the plugin's own configuration reader and prints the verdict to `out`: the
// four settings and what they mean, or the reader's error and what to change, each problem as
// FILE:LINE:COLUMN: so that editors jump to it; with `json`, the same as one JSON object. 0 when
// the plugin would start with this file, 1 when it would not, the file cannot be read, or
// (with `strict`) something deserves a warning.
int CheckConfig(const std::string& file, bool json, std::ostream& out, bool strict = false);

}  // namespace sandbox::check_config
