// Test-only: wine's stdlib.h with what the UCRT's gives that it lacks (errno's values, the quick
// exit functions, long double conversions).
#pragma once
#include_next <stdlib.h>
#include <errno.h>
#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP int __cdecl at_quick_exit(void(__cdecl*)(void));
_ACRTIMP __declspec(noreturn) void __cdecl quick_exit(int);
_ACRTIMP long double __cdecl strtold(const char*, char**);
_ACRTIMP unsigned int __cdecl _set_abort_behavior(unsigned int, unsigned int);
_ACRTIMP errno_t __cdecl _dupenv_s(char**, size_t*, const char*);
_ACRTIMP errno_t __cdecl getenv_s(size_t*, char*, size_t, const char*);
#ifdef __cplusplus
}
#endif
