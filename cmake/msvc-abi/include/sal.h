// Test-only: wine's sal.h with the annotations the Microsoft STL uses that it lacks; all of them
// mean nothing to the compiler.
#pragma once
#include_next <sal.h>
#define _Analysis_assume_(expr)
#define _Field_z_
#define _Guarded_by_(lock)
#define _Inout_bytecount_(size)
#define _Pre_satisfies_(cond)
