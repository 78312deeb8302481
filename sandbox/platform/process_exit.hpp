#pragma once

// Ending the process as a server does at its shutdown, with libraries still loaded.
namespace sandbox::platform {

// Windows: ExitProcess, which ends every other thread first and then tells each library that
// the process is ending. Elsewhere: exit, which runs the libraries' destructors while the other
// threads still run.
[[noreturn]] void EndProcess(int status);

}  // namespace sandbox::platform
