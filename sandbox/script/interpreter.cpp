#include "sandbox/script/interpreter.hpp"

#include <iostream>

#include "common/shown_text.hpp"
#include "sandbox/common/nearest_word.hpp"
#include "sandbox/common/script_error.hpp"
#include "sandbox/host/errors.hpp"
#include "sandbox/prompt/interruption.hpp"

namespace sandbox::script {
namespace {

// A line that starts as a chat command does is what a player types: it goes through one.
std::string ChatHint(Session& session, std::string_view line) {
  const std::string typed(line.substr(line.find_first_not_of(" \t")));
  if (const Player* player = session.GetWorld().FirstPlayer()) {
    return "a chat message comes from a player: say " + player->Name() + " " + typed;
  }
  return "a chat message comes from a player: make one (player alice), then say alice " + typed;
}

}  // namespace

Interpreter::Interpreter(Session& session, std::filesystem::path plugin, std::ostream& messages,
                         ConfigOrigin* origin)
    : state_{session, std::move(plugin)} {
  state_.messages = &messages;
  state_.config_origin = origin;
  // Points into this same object, so an Interpreter must stay where it was constructed: a copy
  // would still refer to the first one's table.
  state_.commands = &commands_;
  // The order of these calls is the order in which help lists the commands.
  AddWorldCommands(commands_);
  AddServerCommands(commands_);
  AddExpectCommands(commands_);
  AddSessionCommands(commands_);
}

std::vector<std::string> Interpreter::CommandNames() const { return commands_.Names(); }

void Interpreter::Execute(std::string_view line, const Location& where,
                          const std::filesystem::path& base_directory) {
  LineCursor cursor(line);
  const std::optional<Word> name = cursor.Next();
  if (!name) {
    return;
  }
  const Command* found = name->quoted ? nullptr : commands_.Find(name->text);
  if (found == nullptr && name->text.rfind('/', 0) == 0) {
    throw ScriptError("unknown command \"" + name->text + "\": " + ChatHint(state_.session, line));
  }
  if (found == nullptr) {
    throw ScriptError("unknown command \"" + name->text + "\"" +
                      DidYouMean(name->text, CommandNames()));
  }
  CommandContext context(state_, cursor, line, where, base_directory);
  found->handler(context);
}

bool Interpreter::Run(prompt::LineSource& source) {
  Location where{source.Name(), 0};
  state_.at_prompt = source.ForAPerson();
  while (!state_.quit) {
    std::optional<std::string> line;
    try {
      line = source.ReadLine();
    } catch (const ScriptError& error) {
      // The rest of a script that cannot be read is unknown: never a script that passed.
      StopAt(source, Location{where.file, where.line + 1}, error.what());
      // Set here whatever StopAt returned, so a failed read gives exit status 2 even at a prompt.
      had_error_ = true;
      return false;
    }
    if (!line) {
      break;
    }
    // Blank lines count too, which keeps the reported numbers in step with the file.
    ++where.line;
    try {
      // Ends with the try block, before an error is reported or the next line is read.
      const prompt::RunningCommand running;
      Execute(*line, where, source.BaseDirectory());
    } catch (const ScriptError& error) {
      if (StopAt(source, where, error.what())) {
        return false;
      }
    } catch (const sandbox::Error& error) {
      if (StopAt(source, where, error.what())) {
        return false;
      }
    }
  }
  return !state_.quit;
}

bool Interpreter::StopAt(const prompt::LineSource& source, const Location& where,
                         const char* message) {
  std::cout << std::flush;
  // A script's name and what its line said may hold what a terminal acts on, or a line break
  // that would forge another error.
  std::cerr << cradlebond::ShownText(source.Where(where.line) + ": " + message) << std::endl;
  // At a prompt the person sees the error and goes on; it does not decide the exit status.
  if (!source.StopsAtError()) {
    return false;
  }
  had_error_ = true;
  return true;
}

int Interpreter::ExitStatus() const {
  if (had_error_) {
    return 2;
  }
  return state_.failed_expects > 0 ? 1 : 0;
}

}  // namespace sandbox::script
