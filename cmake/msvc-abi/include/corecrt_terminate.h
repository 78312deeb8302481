// Test-only: the UCRT's terminate declarations come with wine's eh.h.
#pragma once
#include <eh.h>
