#pragma once

// THREAD_VALUE declares a thread's own value in a library that is loaded at run time, such as
// `THREAD_VALUE bool inside = false;`.
//
// On Linux such a value would go where glibc puts the thread values of libraries loaded later,
// reached through each thread's table of them, and LeakSanitizer (clang 14) crashes in its
// stop-the-world scan of a thread that has one. Placed in the thread's static block instead
// (initial-exec), it is scanned as the rest of the thread's own memory; glibc keeps room there
// for a few bytes of libraries loaded later, so keep such values small.
#if defined(__linux__)
#define THREAD_VALUE __attribute__((tls_model("initial-exec"))) thread_local
#else
#define THREAD_VALUE thread_local
#endif
