// help, quit, exit.
#include <fmt/format.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "sandbox/common/nearest_word.hpp"
#include "sandbox/common/script_error.hpp"
#include "sandbox/script/command_context.hpp"
#include "sandbox/script/command_table.hpp"

namespace sandbox::script {
namespace {

// The column where summaries start, counted after the two-space indent. `permissions`, with 11
// letters, leaves two blanks; a name of 13 or more would touch its summary.
constexpr std::size_t kNameWidth = 13;

// Puts `indent` before each line, so usage texts with several forms line up. An empty text has no
// lines and prints nothing, which is how a command without details gets no blank line.
void Indented(std::ostream& out, const std::string& text, const std::string& indent) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    out << indent << line << '\n';
  }
}

void ListCommands(std::ostream& out, const CommandTable& commands) {
  out << "Commands, one a line; help COMMAND tells more about one.\n";
  std::string section;
  for (const Command& command : commands.InOrder()) {
    // A heading is printed when the section differs from the one before, so the commands are not
    // sorted here: a section that comes back later gets its heading again.
    if (command.help.section != section) {
      section = command.help.section;
      out << section << '\n';
    }
    // The inner braces take the width from the argument after the name, so the arguments must stay
    // in the order name, width, summary.
    out << fmt::format("  {:<{}}{}\n", command.name, kNameWidth, command.help.summary);
  }
  out << "A first imprint, from the project's folder (alice has id 76561190000000001):\n"
      << "  player alice\n  dino pup baby\n  aim alice pup\n"
      << "  group Breeders add 76561190000000001\n  config file examples/config.json\n"
      << "  load\n  wait 60\n  say alice /imprint\n";
}

void DescribeCommand(std::ostream& out, const CommandHelp& help) {
  out << help.summary << '\n';
  Indented(out, help.usage, "  ");
  Indented(out, help.details, "");
}

void HelpCommand(CommandContext& context) {
  // The name is optional: without one the whole list is printed. The check for surplus words comes
  // before either answer, so `help load wait` prints nothing and throws.
  const std::optional<Word> name = context.Cursor().Next();
  context.RequireNoMoreWords();
  if (!name) {
    ListCommands(context.Messages(), context.Commands());
    context.Messages() << std::flush;
    return;
  }
  const Command* command = context.Commands().Find(name->text);
  if (command == nullptr) {
    // The search for a near name covers the table's own names, so a new command is suggested
    // without a change here.
    throw ScriptError("no command is named " + name->text +
                      DidYouMean(name->text, context.Commands().Names()));
  }
  DescribeCommand(context.Messages(), command->help);
  context.Messages() << std::flush;
}

// Serves both quit and exit, and only passes the request on to the context.
void QuitCommand(CommandContext& context) {
  context.RequireNoMoreWords();
  context.Quit();
}

}  // namespace

void AddSessionCommands(CommandTable& table) {
  table.Add("help", &HelpCommand,
            {"Session", "lists the commands, or tells about one", "help\nhelp COMMAND", ""});
  table.Add("quit", &QuitCommand,
            {"Session", "ends the session (so do exit and the end of the input)", "quit",
             "A plugin still loaded is unloaded first, as at every end."});
  table.Add("exit", &QuitCommand, {"Session", "ends the session, as quit does", "exit", ""});
}

}  // namespace sandbox::script
