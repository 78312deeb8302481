// Test-only: wine's time.h with the UCRT's timespec.
#pragma once
#include_next <time.h>
#ifndef _CRT_NO_TIME_T
struct timespec {
  time_t tv_sec;
  long tv_nsec;
};
#endif
#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP int __cdecl _timespec64_get(struct timespec*, int);
_ACRTIMP errno_t __cdecl _gmtime64_s(struct tm*, const __time64_t*);
#ifdef __cplusplus
}
// Destination first, unlike C11's order. Passing _Time straight on requires time_t to be the
// 64-bit type.
static inline errno_t __cdecl localtime_s(struct tm* _Tm, const time_t* _Time) {
  return _localtime64_s(_Tm, _Time);
}
static inline errno_t __cdecl gmtime_s(struct tm* _Tm, const time_t* _Time) {
  return _gmtime64_s(_Tm, _Time);
}
// Returns _Base on success and 0 on failure, so callers compare the result with TIME_UTC.
inline int timespec_get(struct timespec* _Ts, int _Base) { return _timespec64_get(_Ts, _Base); }
#endif
#define TIME_UTC 1
