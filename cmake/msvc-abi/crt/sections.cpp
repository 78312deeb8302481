// Test-only: the bounds of the tables that the compiler fills with pointers to the static
// initialisers (.CRT$XI* for C, .CRT$XC* for C++, in the order of their names), the TLS
// directory that the linker finds by the name _tls_used, and the few values that every object
// of a Visual C++ build may ask for.
#include <intrin.h>
#include <windows.h>

#include "crt_internal.hpp"

#pragma section(".CRT$XIA", long, read)
#pragma section(".CRT$XIZ", long, read)
#pragma section(".CRT$XCA", long, read)
#pragma section(".CRT$XCZ", long, read)
#pragma section(".CRT$XLA", long, read)
#pragma section(".CRT$XLZ", long, read)
#pragma comment(linker, "/merge:.CRT=.rdata")

extern "C" {
__declspec(allocate(".CRT$XIA")) _PIFV __xi_a[] = {nullptr};
__declspec(allocate(".CRT$XIZ")) _PIFV __xi_z[] = {nullptr};
__declspec(allocate(".CRT$XCA")) _PVFV __xc_a[] = {nullptr};
__declspec(allocate(".CRT$XCZ")) _PVFV __xc_z[] = {nullptr};

// thread_local and __declspec(thread) values: the loader copies .tls into each thread's block.
ULONG _tls_index = 0;
#pragma section(".tls", read, write)
#pragma section(".tls$ZZZ", read, write)
__declspec(allocate(".tls")) char _tls_start = 0;
__declspec(allocate(".tls$ZZZ")) char _tls_end = 0;
__declspec(allocate(".CRT$XLA")) PIMAGE_TLS_CALLBACK __xl_a = nullptr;
__declspec(allocate(".CRT$XLZ")) PIMAGE_TLS_CALLBACK __xl_z = nullptr;
extern const IMAGE_TLS_DIRECTORY64 _tls_used = {
    reinterpret_cast<ULONGLONG>(&_tls_start), reinterpret_cast<ULONGLONG>(&_tls_end),
    reinterpret_cast<ULONGLONG>(&_tls_index), reinterpret_cast<ULONGLONG>(&__xl_a + 1), 0, {0}};

// Objects that use floating point name this, as a link-time marker.
int _fltused = 0x9875;

// What the processor offers, for the STL's run-time choices (isa_availability.h's values).
int __isa_available = 0;

void __cdecl cradlebond_crt_detect_isa(void) {
  int info[4];
  __cpuid(info, 1);
  const bool sse42 = (info[2] & (1 << 20)) != 0;
  const bool avx = (info[2] & (1 << 28)) != 0;
  __cpuidex(info, 7, 0);
  const bool avx2 = (info[1] & (1 << 5)) != 0;
  __isa_available = avx2 && avx ? 5 : avx ? 3 : sse42 ? 2 : 1;
}
}
