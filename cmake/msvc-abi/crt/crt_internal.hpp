// Test-only: what the pieces of this startup library share. Declared here instead of taken from
// wine's headers, so that the library's own names are exactly those Visual C++'s objects expect.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {
typedef void(__cdecl* _PVFV)(void);
typedef int(__cdecl* _PIFV)(void);
typedef int(__cdecl* _onexit_t)(void);
struct _onexit_table_t {
  _PVFV* _first;
  _PVFV* _last;
  _PVFV* _end;
};

// The bounds of the initialiser and terminator tables (sections.cpp).
extern _PIFV __xi_a[];
extern _PIFV __xi_z[];
extern _PVFV __xc_a[];
extern _PVFV __xc_z[];

// The module's atexit table (atexit.cpp); a program's is marked to hand its functions to the UCRT.
extern _onexit_table_t cradlebond_crt_atexit_table;
_PVFV* const kProcessWideTable = reinterpret_cast<_PVFV*>(~uintptr_t{0});

__declspec(dllimport) int __cdecl _initterm_e(_PIFV* first, _PIFV* last);
__declspec(dllimport) void __cdecl _initterm(_PVFV* first, _PVFV* last);
__declspec(dllimport) int __cdecl _initialize_onexit_table(_onexit_table_t* table);
__declspec(dllimport) int __cdecl _register_onexit_function(_onexit_table_t* table,
                                                             _onexit_t function);
__declspec(dllimport) int __cdecl _execute_onexit_table(_onexit_table_t* table);

void __cdecl __security_init_cookie(void);
void __cdecl cradlebond_crt_detect_isa(void);
}

// What Visual C++'s msvcrt.lib asks for: the runtime DLLs' import libraries.
#pragma comment(lib, "vcruntime")
#pragma comment(lib, "ucrt")
#pragma comment(lib, "kernel32")

// Compiled without the stack cookie check: these run before the cookie has its value.
#pragma strict_gs_check(off)
