#pragma once

// Clang checks at compile time that guarded data is touched only under its lock
// (-Wthread-safety); a mistake is a compile error in the clang builds. Other compilers see
// plain code. How each is used, with the member lists as the example:
//
//   Mutex MemberListLock;                         // a lock clang tracks (CRADLEBOND_CAPABILITY)
//   TArray<Id> AdminMembers
//       CRADLEBOND_GUARDED_BY(MemberListLock);     // read or written only while held
//
//   bool IsAdminMember(Id id)
//       CRADLEBOND_EXCLUDES(MemberListLock);       // takes the lock itself: callers must not
//                                                 // hold it already
//   TArray<Id> ExchangeMembers(...)
//       CRADLEBOND_REQUIRES(MemberListLock);       // callers hold it
//
//   class CRADLEBOND_SCOPED_CAPABILITY MutexLock { // holds it for its lifetime
//     explicit MutexLock(Mutex& m) CRADLEBOND_ACQUIRE(m);
//     ~MutexLock() CRADLEBOND_RELEASE();
//   };
//
// CRADLEBOND_NO_THREAD_SAFETY_ANALYSIS turns the check off for one function, for code that runs
// when no other thread is left and so may not take the lock.
#if defined(__clang__)
#define CRADLEBOND_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define CRADLEBOND_THREAD_ANNOTATION(x)
#endif

#define CRADLEBOND_CAPABILITY(x) CRADLEBOND_THREAD_ANNOTATION(capability(x))
#define CRADLEBOND_SCOPED_CAPABILITY CRADLEBOND_THREAD_ANNOTATION(scoped_lockable)
#define CRADLEBOND_GUARDED_BY(x) CRADLEBOND_THREAD_ANNOTATION(guarded_by(x))
#define CRADLEBOND_REQUIRES(...) CRADLEBOND_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define CRADLEBOND_ACQUIRE(...) CRADLEBOND_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define CRADLEBOND_RELEASE(...) CRADLEBOND_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define CRADLEBOND_EXCLUDES(...) CRADLEBOND_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define CRADLEBOND_NO_THREAD_SAFETY_ANALYSIS CRADLEBOND_THREAD_ANNOTATION(no_thread_safety_analysis)
