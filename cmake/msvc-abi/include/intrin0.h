// Test-only: Visual C++'s intrin0.h is a subset of intrin.h; clang's intrin.h serves for both.
#pragma once
#include <intrin.h>
