// Test-only: wine's windef.h turns the keyword inline into a macro under _MSC_VER (for old C
// compilers), which the Microsoft STL refuses; the SDK's does not.
#pragma once
#include_next <windef.h>
#undef inline
