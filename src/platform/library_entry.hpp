#pragma once

// The system tells a library when it is attached to a process and when it is detached. On
// Windows that is DllMain; elsewhere it is the construction and destruction of one static
// object, `LibraryHooks`, which the plugin defines after every process-wide value so that the
// values exist before the attach work and are still alive during the detach work.
namespace platform {

struct LibraryHooks {
  LibraryHooks();
  ~LibraryHooks();
  LibraryHooks(const LibraryHooks&) = delete;
  LibraryHooks& operator=(const LibraryHooks&) = delete;
};

}  // namespace platform

namespace cradlebond {
// Provided by the plugin. Attach returns false when the start failed.
bool OnLibraryAttach();
// `process_ending`: the process is ending and its other threads are gone already.
void OnLibraryDetach(bool process_ending);
}  // namespace cradlebond
