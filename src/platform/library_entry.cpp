#include "platform/library_entry.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace cradlebond::platform {

#ifdef _WIN32

namespace {
// Set while the static values are built, before the system calls DllMain to attach.
LibraryCallbacks registered_callbacks{};
}  // namespace

// DllMain does the work; the hooks only hand it the callbacks.
LibraryHooks::LibraryHooks(LibraryCallbacks callbacks) { registered_callbacks = callbacks; }
LibraryHooks::~LibraryHooks() = default;

#else

LibraryHooks::LibraryHooks(LibraryCallbacks callbacks) : callbacks_(callbacks) {
  callbacks_.attach();
}
// At exit the other threads still run, so a detach may wait for them as at an unload.
LibraryHooks::~LibraryHooks() { callbacks_.detach(false); }

#endif

}  // namespace cradlebond::platform

#ifdef _WIN32
// The module handle is not needed. A failed start ends the attach with a failure result, after
// which the loader detaches and unloads the library. A detach whose reserved argument is not
// null comes at the end of the process, after the system has ended every other thread.
BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, LPVOID reserved) {
  const cradlebond::platform::LibraryCallbacks& callbacks =
      cradlebond::platform::registered_callbacks;
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      return callbacks.attach == nullptr || callbacks.attach() ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
      if (callbacks.detach != nullptr) {
        callbacks.detach(reserved != nullptr);
      }
      return TRUE;
    default:
      return TRUE;
  }
}
#endif
