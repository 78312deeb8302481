/*
 * Ends the process with the given status through the platform's own exit call.
 */
#include "sandbox/platform/process_exit.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace sandbox::platform {

void EndProcess(int status) {
#ifdef _WIN32
  ExitProcess(static_cast<UINT>(status));
#else
  std::exit(status);
#endif
}

}  // namespace sandbox::platform
