/*
 * Holds the help texts of the session's commands in one table and finds the entry for a name. Both
 * functions work on the same static table, so an entry found by FindCommandHelp is an element of
 * what CommandHelpTable returns, and its address stays good for the rest of the run. The texts are
 * plain words: nothing here runs a command or checks its arguments.
 */
#include "sandbox/cli/command_help.hpp"

#include <algorithm>

namespace sandbox::cli {

const std::vector<CommandHelp>& CommandHelpTable() {
  // Built on the first call and kept until the process ends; later calls return the same vector,
  // and C++ makes the first construction happen once even when threads meet there. Each row fills
  // the fields by position: name, section, summary, usage, details. All five are strings, so two
  // swapped texts would still compile. Rows of one section stand together, and a new one belongs
  // beside its section's others. Line breaks inside usage and details are written as \n, with none
  // after the last line. Adjacent literals are joined without a break, so a literal that lacks its
  // \n runs into the next.
  static const std::vector<CommandHelp> table = {
      {"player", "World", "adds a connected player: controller, player state, living character",
       "player NAME [id=N] [team=N] [dead] [no-state] [no-character]",
       "id defaults to 76561190000000000 + the player's creation number (1, 2, ...), team to 1.\n"
       "dead: the host reports the player dead; no-state: the controller has no player state;\n"
       "no-character: the controller has no character. A new player aims at nothing."},
      {"dino", "World", "adds a creature", "dino NAME [team=N] [baby|adult]",
       "Team 1 and adult unless given; imprinting quality 0."},
      {"actor", "World", "adds an actor that is not a creature", "actor NAME [team=N]", ""},
      {"set", "World", "changes a player, creature or actor", "set NAME KEY=VALUE ...",
       "Players: id, team, dead, state, character (booleans are true or false).\n"
       "Creatures: team, baby, quality. Actors: team."},
      {"aim", "World", "points a player's character at a creature or actor, or at nothing",
       "aim PLAYER TARGET\naim PLAYER nothing", ""},
      {"game", "World", "takes a game member away, as a game update that renamed it would",
       "game remove NAME\ngame restore NAME",
       "NAME is a qualified name, such as APrimalDinoCharacter.bIsBaby. From then on the host's\n"
       "lookup finds nothing under it for the plugin: a null address, or a bit field whose\n"
       "address is null. The host's own uses still find it. restore: found again."},
      {"group", "Permission groups", "edits a group's members in the stand-in permissions plugin",
       "group GROUP add ID ...\ngroup GROUP remove ID ...\ngroup GROUP clear",
       "Ids keep the order added; adding an id twice lists it twice. The plugin sees a change\n"
       "at its next refresh of the member lists."},
      {"permissions", "Permission groups",
       "makes the permissions plugin bindable, missing, failing, slow or malformed",
       "permissions present|absent|throwing\npermissions delay SECONDS\n"
       "permissions loader on|off\n"
       "permissions corrupt off|null-data|count-over-capacity|negative-count",
       "present: the host has loaded it (the start); absent: the host has not loaded it, so it\n"
       "cannot be bound, wherever its file lies; throwing: its GetGroupMembers throws.\n"
       "delay: each query answers only after SECONDS of real time. loader on: each query, after\n"
       "the delay, loads and releases a system library, as one that opens a driver may.\n"
       "corrupt: each answer is a malformed array: null data with a count of 5, storage for\n"
       "the members with a count of 100000, or a count of -5; off answers well-formed."},
      {"config", "Server", "puts the plugin's configuration file in place, or removes it",
       "config none\nconfig file PATH\nconfig text \"TEXT\"",
       "file copies PATH (relative to the script's folder); text writes TEXT's bytes, where\n"
       "\\xHH is one raw byte. The plugin reads the file when it is loaded."},
      {"load", "Server", "loads the plugin, as the server does when it starts", "load", ""},
      {"unload", "Server", "unloads the plugin, as the server does when it stops", "unload",
       "The host keeps running, and its timer keeps every task it holds."},
      {"say", "Server", "a chat message from a player", "say PLAYER TEXT",
       "TEXT is the rest of the line, or one quoted word to keep leading or trailing blanks.\n"
       "A message whose start (after spaces) is the registered command's word, in any letter\n"
       "case, goes to the plugin; any other message is ordinary chat."},
      {"command", "Server", "hands a text to the plugin's chat command, whatever it says",
       "command PLAYER TEXT", ""},
      {"wait", "Server", "advances the server's clock, running the timer tasks that fall due",
       "wait SECONDS\nwait SECONDS background",
       "The plugin first fetches the group member lists 60 seconds after its start, then\n"
       "every 30 seconds, on the host's worker thread. background: such a task is started and\n"
       "not waited for; the wait returns once it is inside a query of the permissions plugin\n"
       "(or has finished), so that the next command, an unload say, meets it there. At the\n"
       "prompt, Ctrl-C stops a long wait where the clock got to."},
      {"settle", "Server", "waits until no timer task is running", "settle", ""},
      {"shutdown", "Server", "ends the process as a server's shutdown does, the plugin loaded",
       "shutdown",
       "Windows: ExitProcess (the plugin's detach sees the process ending); Linux: exit. The\n"
       "exit status is what it would be at the end of the script."},
      {"echo", "Server", "prints a line", "echo TEXT", ""},
      {"log", "Server", "writes a record of the host's own logger through the shared sinks",
       "log LEVEL \"TEXT\"",
       "LEVEL is trace, debug, info, warning, error or critical. The record goes out as the\n"
       "sinks' formatter makes it, which may be one that a plugin set and left there."},
      {"expect", "Checks", "checks what happened; a failed check makes the exit status 1",
       "expect notify PLAYER green|red \"TEXT\"\n"
       "expect silent\n"
       "expect quality DINO VALUE\n"
       "expect command \"WORD\"\n"
       "expect command none\n"
       "expect log LEVEL \"TEXT\"\n"
       "expect memory N\n"
       "expect allocations N",
       "notify: the last say or command gave exactly this one notification (scale 1.4, 10 s).\n"
       "silent: it gave none. quality: the creature's imprinting quality. command: the chat\n"
       "command registered now. log: a record of LEVEL (info, warning, error, ...) containing\n"
       "TEXT arrived. memory: N blocks of the game's allocator are outstanding. allocations:\n"
       "the plugin took N blocks from it while it handled the last say or command."},
      {"help", "Session", "lists the commands, or tells about one", "help\nhelp COMMAND", ""},
      {"quit", "Session", "ends the session (so do exit and the end of the input)", "quit",
       "A plugin still loaded is unloaded first, as at every end."},
      {"exit", "Session", "ends the session, as quit does", "exit", ""},
  };
  // The figures in these texts, such as the 60 and 30 seconds under `wait` or the default ids
  // under `player`, are typed in by hand and not taken from any constant. Whoever changes such a
  // behaviour must change the words here as well, or `help` will tell the old one.
  return table;
}

// Compares the whole name, letter case included: "exit" finds the last row, while "Exit", "exi"
// and an empty name find nothing and give null. Were a name listed twice, the first row would win.
const CommandHelp* FindCommandHelp(const std::string& name) {
  // Must be a reference: with a copy of the table, the pointer returned below would dangle as soon
  // as the function ends.
  const std::vector<CommandHelp>& table = CommandHelpTable();
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const CommandHelp& help) { return help.name == name; });
  // The end iterator must not be dereferenced, so an unknown name is turned into null here, and
  // callers have to test for it. A pointer that is not null belongs to the table, and the caller
  // does not free it.
  return found == table.end() ? nullptr : &*found;
}

}  // namespace sandbox::cli
