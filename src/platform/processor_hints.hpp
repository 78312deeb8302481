#pragma once

// Hints to the processor, in the form each compiler has: they change how soon something happens,
// never what. Where a compiler or processor has no form of one, it does nothing.
namespace cradlebond::platform {

// Asks for the cache line at `address` to be brought near, for writing, without waiting for it.
// It reads nothing, so it may name data that another thread guards.
inline void PrefetchForWrite(const void* address) noexcept {
#if defined(__GNUC__)
  __builtin_prefetch(address, 1);
#else
  (void)address;
#endif
}

// Tells the processor that this thread is waiting in a loop for another one, so that the loop
// leaves the other thread's data alone for a moment and spends less power.
inline void PauseInSpin() noexcept {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __builtin_ia32_pause();
#endif
}

}  // namespace cradlebond::platform
