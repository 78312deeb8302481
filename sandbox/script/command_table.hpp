#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sandbox::script {

class CommandContext;
using CommandHandler = void (*)(CommandContext&);

// What `help` says about one command.
struct CommandHelp {
  std::string section;  // the heading it is listed under
  std::string summary;  // one line
  std::string usage;    // the command's words, one form a line
  std::string details;  // further lines; may be empty
};

struct Command {
  std::string name;
  CommandHandler handler;
  CommandHelp help;
};

// Every command of the script language with its help, in the order `help` lists them.
class CommandTable {
 public:
  // A name added twice is a mistake of the sandbox's own and aborts.
  void Add(std::string name, CommandHandler handler, CommandHelp help);
  // Null for a name that no command has.
  [[nodiscard]] const Command* Find(std::string_view name) const;
  [[nodiscard]] const std::vector<Command>& InOrder() const { return commands_; }
  [[nodiscard]] std::vector<std::string> Names() const;

 private:
  std::vector<Command> commands_;
};

}  // namespace sandbox::script
