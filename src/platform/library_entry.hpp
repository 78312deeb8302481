#pragma once

// The system tells a library when it is attached to a process and when it is detached. On
// Windows that is DllMain, which the C++ runtime calls after every static value of the library
// is built and before any is released; elsewhere it is the construction and destruction of one
// static `LibraryHooks` object, which the library defines with the callbacks to run.
namespace cradlebond::platform {

struct LibraryCallbacks {
  // Returns false when the start failed.
  bool (*attach)();
  // `process_ending`: the process is ending and its other threads are gone already.
  void (*detach)(bool process_ending);
};

class LibraryHooks {
 public:
  explicit LibraryHooks(LibraryCallbacks callbacks);
  ~LibraryHooks();
  LibraryHooks(const LibraryHooks&) = delete;
  LibraryHooks& operator=(const LibraryHooks&) = delete;

#ifndef _WIN32
 private:
  // DllMain runs the callbacks on Windows; elsewhere the destructor needs them.
  LibraryCallbacks callbacks_;
#endif
};

}  // namespace cradlebond::platform

// Marks a process-wide value that the attach and detach work use, whichever unit defines it.
// Values are built in the order of their `rank` and released in the reverse order, all of them
// before every unmarked static value (so before the hooks) and released after it; C++ alone
// orders construction only within one unit, and the values live in the units of their folders.
// DllMain needs no hooks, but the values' order holds there too.
//
// g++ and clang order each value by its priority. Visual C++ has no such attribute: it runs a
// unit's initialisers from the section the unit names with init_seg, and the linker lays the
// sections out by name, every one of these before the ordinary initialisers' (.CRT$XCU). So each
// unit that defines process-wide values states the rank of its first at file scope, before its
// namespaces, with CRADLEBOND_PROCESS_VALUES_FROM(rank); its values then follow in their order
// within the unit, and they should be the unit's only static values. Their destructors run from
// atexit, in reverse.
#if defined(_MSC_VER)
#define CRADLEBOND_PROCESS_VALUE(rank)
// The rank is expanded before it is spelt into the section's name.
#define CRADLEBOND_PROCESS_VALUES_FROM(rank) CRADLEBOND_PROCESS_VALUES_SECTION(rank)
#define CRADLEBOND_PROCESS_VALUES_SECTION(rank) __pragma(init_seg(".CRT$XCT" #rank))
#elif defined(__GNUC__)
#define CRADLEBOND_PROCESS_VALUE(rank) __attribute__((init_priority(1000 + (rank))))
#define CRADLEBOND_PROCESS_VALUES_FROM(rank)
#else
#error "No way to order the process-wide values with this compiler"
#endif
