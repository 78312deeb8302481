#include "sandbox/platform/terminal.hpp"

#include "sandbox/platform/host_text.hpp"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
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
  return SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

bool ConsoleGivesUnits() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  return input != INVALID_HANDLE_VALUE && input != nullptr && GetConsoleMode(input, &mode) != 0;
}

namespace {

// No line a person types comes near this.
constexpr std::size_t kLongestLine = 1024 * 1024;
// A Ctrl-C ends a read with nothing read; a console that keeps doing so is taken as gone.
constexpr int kEmptyReadsAllowed = 100;
// What the console gives for Ctrl-Z, the end of its input when it starts a line.
constexpr wchar_t kEndOfInput = 0x1A;

}  // namespace

std::optional<std::string> ReadConsoleLine() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  std::wstring line;
  wchar_t chunk[1024];
  for (int empty = 0;;) {
    DWORD read = 0;
    if (ReadConsoleW(input, chunk, static_cast<DWORD>(std::size(chunk)), &read, nullptr) == 0 &&
        GetLastError() != ERROR_OPERATION_ABORTED) {
      return std::nullopt;
    }
    if (read == 0) {
      // Ctrl-C: the line typed so far is dropped, as the console drops it.
      line.clear();
      if (++empty == kEmptyReadsAllowed) {
        return std::nullopt;
      }
      continue;
    }
    line.append(chunk,
                std::min<std::size_t>(read, kLongestLine - std::min(kLongestLine, line.size())));
    if (chunk[read - 1] == L'\n') {
      break;
    }
  }
  while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) {
    line.pop_back();
  }
  if (!line.empty() && line.front() == kEndOfInput) {
    return std::nullopt;
  }
  return Utf8FromWide(line);
}

#else

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

bool EnableColourSequences() { return true; }

bool ConsoleGivesUnits() { return false; }

std::optional<std::string> ReadConsoleLine() { return std::nullopt; }

#endif

}  // namespace sandbox::platform
