// Test-only: the /GS stack cookie (a value per process start; a function whose cookie changed
// on its stack ends the process at once) and __chkstk, which touches each page of a large stack
// frame in order so that the stack's guard page moves down.
#include <windows.h>

#include "crt_internal.hpp"

extern "C" {
uintptr_t __security_cookie = 0x00002B992DDFA232;
uintptr_t __security_cookie_complement = ~static_cast<uintptr_t>(0x00002B992DDFA232);

void __cdecl __security_init_cookie(void) {
  if (__security_cookie != 0x00002B992DDFA232) {
    return;
  }
  FILETIME time{};
  GetSystemTimeAsFileTime(&time);
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  uintptr_t cookie = (static_cast<uintptr_t>(time.dwHighDateTime) << 32) ^ time.dwLowDateTime;
  cookie ^= static_cast<uintptr_t>(GetCurrentThreadId()) << 16;
  cookie ^= GetCurrentProcessId();
  cookie ^= static_cast<uintptr_t>(counter.QuadPart) << 24;
  cookie ^= reinterpret_cast<uintptr_t>(&cookie);
  cookie &= 0x0000FFFFFFFFFFFF;
  if (cookie == 0x00002B992DDFA232) {
    ++cookie;
  }
  __security_cookie = cookie;
  __security_cookie_complement = ~cookie;
}

__declspec(noreturn) void __cdecl __report_gsfailure(uintptr_t) {
  __fastfail(2);  // FAST_FAIL_STACK_COOKIE_CHECK_FAILURE
}

void __cdecl __security_check_cookie(uintptr_t cookie) {
  if (cookie != __security_cookie) {
    __report_gsfailure(cookie);
  }
}
}

// RAX holds the frame's size; only R10 and R11 may change. The stack limit is the TEB's.
__asm__(
    ".text\n"
    ".globl __chkstk\n"
    "__chkstk:\n"
    "  subq $16, %rsp\n"
    "  movq %r10, (%rsp)\n"
    "  movq %r11, 8(%rsp)\n"
    "  xorq %r11, %r11\n"
    "  leaq 24(%rsp), %r10\n"
    "  subq %rax, %r10\n"
    "  cmovbq %r11, %r10\n"
    "  movq %gs:0x10, %r11\n"
    "  cmpq %r11, %r10\n"
    "  jae 2f\n"
    "  andw $0xF000, %r10w\n"
    "1:\n"
    "  leaq -0x1000(%r11), %r11\n"
    "  movb $0, (%r11)\n"
    "  cmpq %r11, %r10\n"
    "  jne 1b\n"
    "2:\n"
    "  movq (%rsp), %r10\n"
    "  movq 8(%rsp), %r11\n"
    "  addq $16, %rsp\n"
    "  ret\n");
