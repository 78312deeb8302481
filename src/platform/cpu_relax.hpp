#pragma once

namespace platform {

// Tells the processor that this thread is spinning until another core changes a value, so that
// it spends less power and pipeline on the wait and sees the change sooner.
inline void CpuRelax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace platform
