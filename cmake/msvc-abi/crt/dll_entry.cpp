// Test-only: the entry point of a DLL of this build, as Visual C++'s startup code orders it:
// every static initialiser before DllMain's attach; DllMain's detach before the module's own
// atexit table (its static destructors, in reverse order of construction). A failed attach is
// followed by a detach, after which the loader unloads the library.
#include <windows.h>

#include "crt_internal.hpp"

namespace {
bool InitializeModule() {
  if (_initialize_onexit_table(&cradlebond_crt_atexit_table) != 0) {
    return false;
  }
  if (_initterm_e(__xi_a, __xi_z) != 0) {
    return false;
  }
  _initterm(__xc_a, __xc_z);
  return true;
}
}  // namespace

extern "C" {
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

// The DllMain of a library that defines none.
BOOL WINAPI cradlebond_crt_default_DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#pragma comment(linker, "/alternatename:DllMain=cradlebond_crt_default_DllMain")

BOOL WINAPI _DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    __security_init_cookie();
    cradlebond_crt_detect_isa();
    if (!InitializeModule()) {
      _execute_onexit_table(&cradlebond_crt_atexit_table);
      return FALSE;
    }
    if (!DllMain(instance, reason, reserved)) {
      DllMain(instance, DLL_PROCESS_DETACH, reserved);
      _execute_onexit_table(&cradlebond_crt_atexit_table);
      return FALSE;
    }
    return TRUE;
  }
  const BOOL result = DllMain(instance, reason, reserved);
  if (reason == DLL_PROCESS_DETACH) {
    _execute_onexit_table(&cradlebond_crt_atexit_table);
  }
  return result;
}
}
