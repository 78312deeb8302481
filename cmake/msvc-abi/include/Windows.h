// Test-only: the SDK's header as the STL's sources spell it; wine's is windows.h.
#pragma once
#include <windows.h>
