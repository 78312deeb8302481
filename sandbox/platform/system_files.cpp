/*
 * Finds the running program's own file and names a loadable system library, with one variant for
 * Windows and one that relies on Linux's /proc.
 */
#include "sandbox/platform/system_files.hpp"

#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace sandbox::platform {

#ifdef _WIN32

std::filesystem::path ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    // A length equal to the buffer's size means the path was cut, so only a shorter one is whole;
    // the buffer grows from 260 to 520, then 1040.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

const char* SystemLibraryFileName() { return "version.dll"; }

#else

std::filesystem::path ExecutablePath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

const char* SystemLibraryFileName() { return "libm.so.6"; }

#endif

}  // namespace sandbox::platform
