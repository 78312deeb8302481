// Test-only: what the compiler calls for a function-local static value, so that exactly one
// thread builds it and the others wait for it. Each thread keeps the epoch it last saw: a value
// whose guard is not above it is known to be built, without taking the lock.
#include <limits.h>
#include <windows.h>

#include "crt_internal.hpp"

namespace {
constexpr int kUninitialized = 0;
constexpr int kBeingInitialized = -1;
SRWLOCK lock = SRWLOCK_INIT;
CONDITION_VARIABLE built = CONDITION_VARIABLE_INIT;
}  // namespace

extern "C" {
int _Init_global_epoch = INT_MIN;
__declspec(thread) int _Init_thread_epoch = INT_MIN;

void __cdecl _Init_thread_header(int* const guard) {
  AcquireSRWLockExclusive(&lock);
  while (*guard == kBeingInitialized) {
    SleepConditionVariableSRW(&built, &lock, INFINITE, 0);
  }
  if (*guard == kUninitialized) {
    *guard = kBeingInitialized;
  } else {
    _Init_thread_epoch = _Init_global_epoch;
  }
  ReleaseSRWLockExclusive(&lock);
}

void __cdecl _Init_thread_footer(int* const guard) {
  AcquireSRWLockExclusive(&lock);
  ++_Init_global_epoch;
  *guard = _Init_global_epoch;
  _Init_thread_epoch = _Init_global_epoch;
  ReleaseSRWLockExclusive(&lock);
  WakeAllConditionVariable(&built);
}

// The value's constructor threw: the next thread to get there tries again.
void __cdecl _Init_thread_abort(int* const guard) {
  AcquireSRWLockExclusive(&lock);
  *guard = kUninitialized;
  ReleaseSRWLockExclusive(&lock);
  WakeAllConditionVariable(&built);
}
}
