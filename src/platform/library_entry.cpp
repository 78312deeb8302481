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
// At exit the other threads still run, so a detach may wait for them as at an unload.
LibraryHooks::~LibraryHooks() { cradlebond::OnLibraryDetach(false); }
#endif

}  // namespace platform

#ifdef _WIN32
// The module handle is not needed. A failed start ends the attach with a failure result, after
// which the loader detaches and unloads the library. A detach whose reserved argument is not
// null comes at the end of the process, after the system has ended every other thread.
BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      return cradlebond::OnLibraryAttach() ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
      cradlebond::OnLibraryDetach(reserved != nullptr);
      return TRUE;
    default:
      return TRUE;
  }
}
#endif
