// Test-only: the STL's sources include the SDK's synchapi.h alone, which declares the slim locks
// and one-time initialisation there; wine's declares only the address waits and needs windef.h.
#pragma once
#include <windef.h>
#include_next <synchapi.h>
#include <windows.h>
