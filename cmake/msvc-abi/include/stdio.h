// Test-only: wine's stdio.h with the UCRT declarations the Microsoft STL names that it lacks.
#pragma once
#include_next <stdio.h>
#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP int __cdecl vfscanf(FILE*, const char*, va_list);
_ACRTIMP int __cdecl vscanf(const char*, va_list);
_ACRTIMP int __cdecl vsscanf(const char*, const char*, va_list);
_ACRTIMP errno_t __cdecl _get_stream_buffer_pointers(FILE*, char***, char***, int**);
#ifdef __cplusplus
}
#endif
// The UCRT's inline form over the exported common function.
static inline int __cdecl vsnprintf_s(char* _Buffer, size_t _Size, size_t _Count,
                                      const char* _Format, va_list _Args) {
  const int _Result = __stdio_common_vsnprintf_s(_CRT_INTERNAL_LOCAL_PRINTF_OPTIONS, _Buffer, _Size,
                                                 _Count, _Format, NULL, _Args);
  return _Result < 0 ? -1 : _Result;
}
