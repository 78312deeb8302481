#pragma once

#include <string>
#include <vector>

namespace sandbox::cli {

// What `help` says about one command.
struct CommandHelp {
  std::string name;
  std::string section;  // the heading it is listed under
  std::string summary;  // one line
  std::string usage;    // the command's words, one form a line
  std::string details;  // further lines; may be empty
};

// Every command, in the order `help` lists them.
const std::vector<CommandHelp>& CommandHelpTable();

// The help entry for `name`, or null.
const CommandHelp* FindCommandHelp(const std::string& name);

}  // namespace sandbox::cli
