#include "platform/library_entry.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

#ifdef _WIN32
// DllMain does the work; the static object only marks where the values end.
LibraryHooks::LibraryHooks() = default;
LibraryHooks::~LibraryHooks() = default;
#else
LibraryHooks::LibraryHooks() { cradlebond::OnLibraryAttach(); }
LibraryHooks::~LibraryHooks() { cradlebond::OnLibraryDetach(); }
#endif

}  // namespace platform

#ifdef _WIN32
// The module handle and the reserved argument are not needed. A failed start ends the attach
// with a failure result, after which the loader detaches and unloads the library.
BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, LPVOID /*reserved*/) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      return cradlebond::OnLibraryAttach() ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
      cradlebond::OnLibraryDetach();
      return TRUE;
    default:
      return TRUE;
  }
}
#endif
