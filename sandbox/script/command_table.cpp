/*
 * Keeps commands in the order they were added and finds them by a linear search for the exact
 * name.
 */
#include "sandbox/script/command_table.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace sandbox::script {

void CommandTable::Add(std::string name, CommandHandler handler, CommandHelp help) {
  if (Find(name) != nullptr) {
    std::fprintf(stderr, "the sandbox registers the command %s twice\n", name.c_str());
    std::abort();
  }
  commands_.push_back({std::move(name), handler, std::move(help)});
}

const Command* CommandTable::Find(std::string_view name) const {
  const auto found = std::find_if(commands_.begin(), commands_.end(),
                                  [&](const Command& command) { return command.name == name; });
  // The pointer leads into the vector: a later Add may move the elements and leave it dangling, so
  // finish adding commands before keeping a result.
  return found == commands_.end() ? nullptr : &*found;
}

std::vector<std::string> CommandTable::Names() const {
  std::vector<std::string> names;
  for (const Command& command : commands_) {
    names.push_back(command.name);
  }
  return names;
}

}  // namespace sandbox::script
