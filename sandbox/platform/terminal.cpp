/*
 * Asks whether the standard streams are terminals, and on Windows switches the console to act on
 * escape sequences.
 */
#include "sandbox/platform/terminal.hpp"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <cstdio>
#else
#include <unistd.h>
#endif

namespace sandbox::platform {

#ifdef _WIN32

bool StandardInputIsTerminal() { return _isatty(_fileno(stdin)) != 0; }

bool StandardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

bool EnableColourSequences() {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output == INVALID_HANDLE_VALUE || GetConsoleMode(output, &mode) == 0) {
    return false;
  }
  // The flag is added to the mode just read, so the console's other output settings stay as they
  // were.
  return SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

#else

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

bool EnableColourSequences() { return true; }

#endif

}  // namespace sandbox::platform
