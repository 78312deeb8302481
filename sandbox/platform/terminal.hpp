#pragma once

#include <optional>
#include <string>

// What the program's standard streams are connected to, for the choices a person at a terminal
// is owed: a prompt, colours.
namespace sandbox::platform {

[[nodiscard]] bool StandardInputIsTerminal();
[[nodiscard]] bool StandardOutputIsTerminal();

// Lets the terminal on standard output act on ANSI colour sequences; false where it cannot
// (then the sequences would show as text).
bool EnableColourSequences();

// Whether standard input is a console that gives what is typed as UTF-16 units (Windows'), which
// ReadConsoleLine reads; bytes from it would be in the console's code page, which cannot hold
// every character a person types. Elsewhere a terminal gives UTF-8 bytes.
[[nodiscard]] bool ConsoleGivesUnits();

// The next line typed at that console in UTF-8, without its line end (of a longer line, the
// first mebibyte); none once it ends (Ctrl-Z at the start of a line) or cannot be read.
std::optional<std::string> ReadConsoleLine();

}  // namespace sandbox::platform
