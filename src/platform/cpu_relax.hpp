#pragma once

#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace platform {

// Tells the processor that this thread is spinning until another core changes a value, so that
// it spends less power and pipeline on the wait and sees the change sooner.
inline void CpuRelax() noexcept {
#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
  _mm_pause();
#elif defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace platform
