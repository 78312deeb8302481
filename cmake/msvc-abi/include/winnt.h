// Test-only: wine's winnt.h defines InterlockedCompareExchange128 as an inline function for
// compilers other than Visual C++; under clang-cl that collides with clang's builtin of the same
// name, so wine's is renamed away and the builtin serves.
#pragma once
#define _InterlockedCompareExchange128 cradlebond_wine_InterlockedCompareExchange128
#include_next <winnt.h>
#undef _InterlockedCompareExchange128
