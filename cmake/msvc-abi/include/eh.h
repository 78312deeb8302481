// Test-only: wine's eh.h with the UCRT's getters of the handlers.
#pragma once
#include_next <eh.h>
extern "C" {
_ACRTIMP terminate_handler __cdecl _get_terminate(void);
}
