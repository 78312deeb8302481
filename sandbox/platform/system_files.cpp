/*
 * Picks the library's name by platform when the program is compiled.
 */
#include "sandbox/platform/system_files.hpp"

namespace sandbox::platform {

const char* SystemLibraryFileName() {
#ifdef _WIN32
  return "version.dll";
#else
  return "libm.so.6";
#endif
}

}  // namespace sandbox::platform
