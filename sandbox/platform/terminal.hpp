#pragma once

// What the program's standard streams are connected to, for the choices a person at a terminal
// is owed: a prompt, colours.
namespace sandbox::platform {

[[nodiscard]] bool StandardInputIsTerminal();
[[nodiscard]] bool StandardOutputIsTerminal();

// Lets the terminal on standard output act on ANSI colour sequences; false where it cannot
// (then the sequences would show as text).
bool EnableColourSequences();

}  // namespace sandbox::platform
