/*
 * Turns the command line into one run: either the check of configuration files or a session in
 * which scripts, or lines from standard input, drive the plugin. RunSession opens the named
 * scripts, settles the folders, creates the session, attaches the printer of its events and only
 * then runs the interpreter. Events go straight from the session to standard output through a
 * listener, while the interpreter gets a stream of its own for messages. Several objects in
 * RunSession are held by reference elsewhere, so their order of declaration matters. A parse
 * error, a script that cannot be opened and a sandbox error all end in status 2.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/shown_text.hpp"
#include "platform/dynamic_library.hpp"
#include "sandbox/check_config/check_config.hpp"
#include "sandbox/common/script_error.hpp"
#include "sandbox/common/temporary_directory.hpp"
#include "sandbox/host/errors.hpp"
#include "sandbox/host/session.hpp"
#include "sandbox/platform/command_line.hpp"
#include "sandbox/platform/host_text.hpp"
#include "sandbox/platform/terminal.hpp"
#include "sandbox/program/colour_choice.hpp"
#include "sandbox/program/json_lines.hpp"
#include "sandbox/program/transcript.hpp"
#include "sandbox/prompt/interactive_prompt.hpp"
#include "sandbox/prompt/interruption.hpp"
#include "sandbox/prompt/line_source.hpp"
#include "sandbox/script/config_origin.hpp"
#include "sandbox/script/interpreter.hpp"

namespace {

using sandbox::prompt::LineSource;
using sandbox::script::Interpreter;

// What the parser fills in. An empty string means the option was not given, and the functions
// below choose their defaults by that; an empty `scripts` means standard input.
struct Options {
  std::string plugin;
  std::string server_dir;
  std::string scratch_server_dir;
  bool json = false;
  bool trace = false;
  std::vector<std::string> scripts;
  sandbox::check_config::CheckConfigOptions check_config;
};

// The name "-" is taken as standard input before it is treated as a path, so a file of that name
// has to be given another way, such as ./-.
std::unique_ptr<LineSource> SourceFor(const std::string& script) {
  if (script == "-") {
    return sandbox::prompt::StandardInputScript();
  }
  return sandbox::prompt::OpenScriptFile(sandbox::platform::PathFromUtf8(script));
}

void Welcome(std::ostream& out, const std::filesystem::path& plugin,
             const std::filesystem::path& server_dir) {
  out << "Cradlebond sandbox: a simulated game server for the plugin "
      << sandbox::platform::Utf8FromPath(plugin) << "\nThe server's folder is "
      << sandbox::platform::Utf8FromPath(server_dir)
      << "\nType help for the commands, quit (or Ctrl-D) to leave.\n";
}

// How the expects went, under the transcript.
void Summary(const Interpreter& interpreter, sandbox::program::Colours colours) {
  // Nothing is said when no expect ran, or after a script error, when a line such as "All 3
  // expects held." would hide that the script went wrong. With 3 expects and 1 failed it prints "1
  // of 3 expects FAILED."
  const std::size_t all = interpreter.Expects();
  const std::size_t failed = interpreter.FailedExpects();
  if (all == 0 || interpreter.HadScriptError()) {
    return;
  }
  const bool paint = colours == sandbox::program::Colours::kAnsi;
  if (failed == 0) {
    std::cout << (all == 1 ? "The expect held." : "All " + std::to_string(all) + " expects held.")
              << std::endl;
    return;
  }
  std::cout << (paint ? "\x1b[1;31m" : "") << failed << " of " << all << " expects FAILED."
            << (paint ? "\x1b[0m" : "") << std::endl;
}

// Every script is opened before the session starts, so that a mistyped name costs nothing.
// False, having said why, when one cannot be opened.
bool OpenScripts(const Options& options, std::vector<std::unique_ptr<LineSource>>& sources) {
  for (const std::string& script : options.scripts) {
    try {
      // Sources keep the order of the command line, which is the order RunScripts plays them in.
      sources.push_back(SourceFor(script));
    } catch (const sandbox::ScriptError& error) {
      // The name comes from the command line and may hold characters a terminal acts on, so it is
      // escaped together with the reason.
      std::cerr << cradlebond::ShownText(script + ": " + error.what()) << std::endl;
      return false;
    }
  }
  return true;
}

// Without --plugin, the library is looked for beside the executable, not in the current directory.
std::filesystem::path PluginPath(const Options& options, const char* argv0) {
  return options.plugin.empty() ? sandbox::ExecutableDirectory(argv0) /
                                      cradlebond::platform::LibraryFileName("Cradlebond")
                                : sandbox::platform::PathFromUtf8(options.plugin);
}

sandbox::SessionOptions SessionOptionsFor(const Options& options,
                                          const std::filesystem::path& server_dir,
                                          const char* argv0) {
  sandbox::SessionOptions session_options;
  // Made absolute here, against the directory the sandbox was started in: "srv" given in /home/a
  // becomes /home/a/srv. RunSession takes this form, not the one typed, for the origin and the
  // welcome.
  session_options.server_dir = std::filesystem::absolute(server_dir);
  session_options.permissions_library = sandbox::ExecutableDirectory(argv0) / "permissions" /
                                        cradlebond::platform::LibraryFileName("Permissions");
  session_options.trace = options.trace;
  return session_options;
}

// The owner's folder, a scratch copy of one, or a temporary folder made in `temporary`.
std::filesystem::path ServerDir(const Options& options,
                                std::optional<sandbox::TemporaryDirectory>& temporary) {
  if (!options.server_dir.empty()) {
    return sandbox::platform::PathFromUtf8(options.server_dir);
  }
  if (!options.scratch_server_dir.empty()) {
    return sandbox::platform::PathFromUtf8(options.scratch_server_dir);
  }
  // Filling `temporary` also tells RunSession that the folder is its own to remove; with either
  // option given it stays empty. The parser refuses both options together, so the order of the two
  // checks above decides nothing.
  return temporary.emplace().Path();
}

// Each event is printed as it happens and not kept: expects ask the session, not the record,
// so a wait of years of host time holds no more memory than a short one.
void PrintEvents(sandbox::Session& session, bool json, sandbox::program::Colours colours,
                 const std::optional<sandbox::script::ConfigOrigin>& origin) {
  session.Events().KeepEvents(false);
  // `origin` is captured by reference, so it must outlive the listener; the other two are copies.
  // Ending each line with std::endl flushes it, so a reader of a pipe sees an event when it
  // happens.
  session.Events().Listen([json, colours, &origin](const sandbox::Event& event) {
    if (json) {
      std::cout << sandbox::program::JsonLine(origin ? origin->ForJson(event) : event) << std::endl;
    } else {
      std::cout << sandbox::program::TranscriptLine(origin ? origin->ForTranscript(event) : event,
                                                    colours)
                << std::endl;
    }
  });
}

// Standard input when no script is named (a prompt for a person at a terminal), else each
// script in turn until one stops.
void RunScripts(Interpreter& interpreter, const std::vector<std::unique_ptr<LineSource>>& sources,
                bool person) {
  if (sources.empty()) {
    // The prompt is given the interpreter's command names. With no sources the loop below has
    // nothing to do, so standard input is run once.
    const auto source = person ? sandbox::prompt::InteractivePrompt(interpreter.CommandNames())
                               : sandbox::prompt::StandardInputScript();
    interpreter.Run(*source);
  }
  for (const std::unique_ptr<LineSource>& source : sources) {
    if (!interpreter.Run(*source)) {
      break;
    }
  }
}

int RunSession(const Options& options, const char* argv0) {
  std::vector<std::unique_ptr<LineSource>> sources;
  // Comes before any folder or session is made, so failing here leaves nothing to undo.
  if (!OpenScripts(options, sources)) {
    return 2;
  }
  // Naming "-" counts as a script, so it gets no prompt or welcome even at a terminal.
  const bool person = options.scripts.empty() && sandbox::platform::StandardInputIsTerminal();
  sandbox::prompt::AnswerSignals(person);

  std::optional<sandbox::TemporaryDirectory> temporary;
  const std::filesystem::path server_dir = ServerDir(options, temporary);
  const std::filesystem::path plugin = PluginPath(options, argv0);
  const sandbox::SessionOptions session_options = SessionOptionsFor(options, server_dir, argv0);
  // A temporary folder is gone when the sandbox ends; records name the script's files instead.
  std::optional<sandbox::script::ConfigOrigin> origin;
  if (temporary) {
    origin.emplace(session_options.server_dir);
  }
  // Declared after `temporary` and `origin`, so it is destroyed before them: the listener refers
  // to `origin`, and the session's folder may be the temporary one.
  sandbox::Session session(session_options);
  const sandbox::program::Colours colours = options.json
                                                ? sandbox::program::Colours::kNone
                                                : sandbox::program::ColoursForStandardOutput();
  // Attached before the interpreter exists, so events from its first command on are printed.
  PrintEvents(session, options.json, colours, origin);

  // With JSON on standard output, words for a person go where they cannot spoil it.
  std::ostream& messages = options.json ? std::cerr : std::cout;
  Interpreter interpreter(session, plugin, messages, origin ? &*origin : nullptr);
  // Empty for a scratch or temporary folder, as only --server-dir names one whose configuration
  // files must be kept.
  interpreter.KeepServerDir(options.server_dir);
  // The process ends at once with the plugin still loaded; only the folder made here is removed.
  interpreter.BeforeShutdown([&temporary] { temporary.reset(); });
  if (person) {
    Welcome(messages, plugin, session_options.server_dir);
  }
  RunScripts(interpreter, sources, person);
  // A script may have unloaded the plugin already. Unloading here, before the summary, keeps what
  // it reports above the final count.
  if (session.IsLoaded()) {
    session.Unload(true);
  }
  if (!options.json) {
    Summary(interpreter, colours);
  }
  return interpreter.ExitStatus();
}

}  // namespace

int main(int argc, char** argv) {
  sandbox::platform::ShowUtf8OnConsole();
  Options options;
  CLI::App app("Runs the Cradlebond plugin in a simulated game server and plays scripts on it.",
               "cradlebond-sandbox");
  // A path such as /srv/x.json is a path on every system, never a Windows-style option.
  app.allow_windows_style_options(false);
  app.footer(
      "With no SCRIPT and a terminal on standard input, commands are typed at a prompt; help "
      "there\nlists them. The shipped examples are in examples/, starting with demo.sbx.");
  app.add_option("--plugin", options.plugin, "The plugin library to load")->type_name("PATH");
  CLI::Option* server_dir =
      app.add_option("--server-dir", options.server_dir,
                     "The directory the host reports as its current directory; config commands "
                     "may not replace or remove a configuration file that is there")
          ->type_name("DIR");
  app.add_option("--scratch-server-dir", options.scratch_server_dir,
                 "As --server-dir, for a copy that config commands may change")
      ->type_name("DIR")
      ->excludes(server_dir);
  app.add_flag("--json", options.json, "Events as JSON Lines instead of the transcript");
  app.add_flag("--trace", options.trace, "Also report game-member lookups and calls");
  app.add_option("SCRIPT", options.scripts, "Scripts to run in order; - reads standard input");
  app.set_version_flag("--version", std::string("cradlebond-sandbox ") + CRADLEBOND_VERSION,
                       "Print the version and exit");
  const CLI::App& check = sandbox::check_config::AddCheckConfigCommand(app, options.check_config);
  try {
    // CLI11 takes the arguments without the program's name, last first.
    std::vector<std::string> arguments = sandbox::platform::Utf8Arguments(argc, argv);
    // A program can be started with no arguments at all, not even its name, and erasing from an
    // empty vector is undefined.
    if (!arguments.empty()) {
      arguments.erase(arguments.begin());
    }
    std::reverse(arguments.begin(), arguments.end());
    app.parse(arguments);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    // CLI11 reports --help and --version as parse errors too, with status 0. Its various codes for
    // real mistakes are folded into 2.
    return status == 0 ? 0 : 2;
  }
  // True when the subcommand was given on the command line; no session is started then.
  if (check) {
    return sandbox::check_config::CheckConfigsOrSayWhyNot(options.check_config, std::cout,
                                                          std::cerr);
  }
  try {
    return RunSession(options, argv[0]);
  } catch (const sandbox::Error& error) {
    std::cerr << "cradlebond-sandbox: " << cradlebond::ShownText(error.what()) << std::endl;
    return 2;
  }
}
