#pragma once

// The system tells a library when it is attached to a process and when it is detached. On
// Windows that is DllMain, which the C++ runtime calls after every static value of the library
// is built and before any is released; elsewhere it is the construction and destruction of one
// static `LibraryHooks` object, which the library defines with the callbacks to run.
namespace platform {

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

 private:
  LibraryCallbacks callbacks_;
};

}  // namespace platform

// Marks a process-wide value that the attach and detach work use, whichever unit defines it.
// Values are built in the order of their `rank` and released in the reverse order, all of them
// before every unmarked static value (so before the hooks) and released after it; C++ alone
// orders construction only within one unit, and the values live in the units of their folders.
// DllMain needs no hooks, but the values' order holds there too. Compilers without the
// attribute (MSVC) order the values by link order.
#if defined(__GNUC__)
#define PROCESS_VALUE(rank) __attribute__((init_priority(1000 + (rank))))
#else
#define PROCESS_VALUE(rank)
#endif
