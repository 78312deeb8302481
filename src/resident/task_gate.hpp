#pragma once

#include <functional>

// The host's timer keeps every task it is given for as long as the host runs and offers no way
// to withdraw one, but the plugin library may be unloaded and loaded again meanwhile. A task
// whose code lived in the plugin would then call into unloaded memory, and one from an earlier
// load would act on the values of a later one.
//
// So the tasks handed to the timer are made here, in a small library that the plugin binds and
// pins: their code (the callable's invoker, copier and destructor) stays mapped for the life of
// the process. Each task remembers the load it was made for and forwards to the plugin only
// while that load is open; once the plugin has closed it at unload, the task does nothing.
//
// The plugin binds these functions by name from the file beside itself, so they have C names.
extern "C" {

// Begins a new load. Tasks made from now on forward until CradlebondCloseLoad.
void CradlebondOpenLoad();

// Ends the current load: waits for any task that is forwarding right now, and from then on no
// task of that load calls into the plugin again.
void CradlebondCloseLoad();

// Stores in `task` a task that calls `target` while the current load is open, and does nothing
// afterwards.
void CradlebondMakeTask(void (*target)(), std::function<void()>* task);

// Like CradlebondMakeTask, for a target that needs a function of another library while it runs.
// At each run, while the load is open, the task binds the library by its file name `library`,
// finds `symbol` in it and calls `target` with the function, or with null and the reason it
// could not; after the target has returned it lets the library go. Binding and letting go
// happen outside the gate: a stop waiting at the gate runs inside the system loader, and a task
// that needed the loader while holding the gate would keep the stop waiting for good.
void CradlebondMakeBindingTask(void (*target)(void* function, const char* error),
                               const char* library, const char* symbol,
                               std::function<void()>* task);

}  // extern "C"
