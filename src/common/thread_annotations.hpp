#pragma once

// Clang checks at compile time that guarded data is touched only under its lock
// (-Wthread-safety). Other compilers see plain code.
#if defined(__clang__)
#define CRADLEBOND_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define CRADLEBOND_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) CRADLEBOND_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY CRADLEBOND_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) CRADLEBOND_THREAD_ANNOTATION(guarded_by(x))
#define REQUIRES(...) CRADLEBOND_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) CRADLEBOND_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) CRADLEBOND_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define EXCLUDES(...) CRADLEBOND_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define NO_THREAD_SAFETY_ANALYSIS CRADLEBOND_THREAD_ANNOTATION(no_thread_safety_analysis)
