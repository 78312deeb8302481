// Test-only: atexit for every module of this build. A DLL's functions run from its own table when
// it is detached (dll_entry.cpp), not when the process exits; a program hands them to the UCRT,
// whose exit runs them. The program's entry marks the table to say so before any initialiser.
#include "crt_internal.hpp"

extern "C" {
__declspec(dllimport) int __cdecl _crt_atexit(_PVFV function);

_onexit_table_t cradlebond_crt_atexit_table;

_onexit_t __cdecl _onexit(_onexit_t function) {
  if (cradlebond_crt_atexit_table._first == kProcessWideTable) {
    return _crt_atexit(reinterpret_cast<_PVFV>(function)) == 0 ? function : nullptr;
  }
  return _register_onexit_function(&cradlebond_crt_atexit_table, function) == 0 ? function
                                                                                : nullptr;
}

int __cdecl atexit(_PVFV function) {
  return _onexit(reinterpret_cast<_onexit_t>(function)) == nullptr ? -1 : 0;
}
}
