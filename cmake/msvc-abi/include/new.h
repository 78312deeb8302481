// Test-only stand-in for the Visual C++ new.h: the allocation functions and the UCRT's new
// handler, which the startup library's operator new calls when malloc fails.
#pragma once
#include <vcruntime_new.h>

#ifdef __cplusplus
extern "C" {
typedef int(__cdecl* _PNH)(size_t);
_ACRTIMP _PNH __cdecl _query_new_handler(void);
_ACRTIMP _PNH __cdecl _set_new_handler(_PNH _NewHandler);
_ACRTIMP int __cdecl _callnewh(size_t _Size);
_ACRTIMP int __cdecl _query_new_mode(void);
_ACRTIMP int __cdecl _set_new_mode(int _NewMode);
}
#endif
