/*
 * Opens the resident library from the plugin's own folder, looks up four functions by name and
 * forwards calls to them through one shared table. Bind fills that table and must succeed before a
 * task is made, since the task makers call their pointers unchecked; without it, opening and
 * closing a load do nothing.
 */
#include "plugin/resident_library.hpp"

#include <filesystem>

#include "platform/dynamic_library.hpp"

namespace cradlebond {
namespace {

struct ResidentFunctions {
  void (*open_load)() = nullptr;
  void (*close_load)() = nullptr;
  void (*make_task)(void (*)(), std::function<void()>*) = nullptr;
  void (*make_binding_task)(void (*)(void*, const char*), const char*, const char*,
                            std::function<void()>*) = nullptr;
};

// Filled during attach, before any task exists; read-only afterwards.
ResidentFunctions resident;

// The cast checks nothing, so `Function` must match the exported signature exactly. A missing
// symbol stays null for Bind to catch.
template <class Function>
Function Symbol(platform::LibraryHandle library, const char* name) {
  return reinterpret_cast<Function>(platform::FindSymbol(library, name));
}

}  // namespace

bool ResidentLibrary::Bind(std::string& error) {
  // `resident` is a static value of the plugin, so its address leads to the plugin's own file and
  // from there to its folder.
  const std::filesystem::path path = platform::PathOfLibraryHolding(&resident).parent_path() /
                                     platform::LibraryFileName("CradlebondResident");
  platform::LibraryHandle library = platform::OpenLibrary(path, error);
  if (library == nullptr) {
    error = path.string() + ": " + error;
    return false;
  }
  // Filled by position, so the order must follow the fields of ResidentFunctions: the first two
  // share a type, and swapping them would still compile.
  ResidentFunctions bound{
      Symbol<void (*)()>(library, "CradlebondOpenLoad"),
      Symbol<void (*)()>(library, "CradlebondCloseLoad"),
      Symbol<void (*)(void (*)(), std::function<void()>*)>(library, "CradlebondMakeTask"),
      Symbol<void (*)(void (*)(void*, const char*), const char*, const char*,
                      std::function<void()>*)>(library, "CradlebondMakeBindingTask")};
  if (bound.open_load == nullptr || bound.close_load == nullptr || bound.make_task == nullptr ||
      bound.make_binding_task == nullptr) {
    error = path.string() + " lacks its functions";
    platform::CloseLibrary(library);
    return false;
  }
  // The handle is never closed: the library must outlive every task the host keeps.
  if (!platform::PinLibraryHolding(reinterpret_cast<const void*>(bound.make_task))) {
    error = path.string() + " cannot be pinned";
    platform::CloseLibrary(library);
    return false;
  }
  // Published only after every check has passed, so a failed Bind leaves the table as it was,
  // never half filled.
  resident = bound;
  return true;
}

void ResidentLibrary::OpenLoad() {
  if (resident.open_load != nullptr) {
    resident.open_load();
  }
}

void ResidentLibrary::CloseLoad() {
  if (resident.close_load != nullptr) {
    resident.close_load();
  }
}

std::function<void()> ResidentLibrary::MakeTask(void (*target)()) {
  std::function<void()> task;
  resident.make_task(target, &task);
  return task;
}

std::function<void()> ResidentLibrary::MakeBindingTask(void (*target)(void*, const char*),
                                                       const std::string& library,
                                                       const char* symbol) {
  std::function<void()> task;
  resident.make_binding_task(target, library.c_str(), symbol, &task);
  return task;
}

}  // namespace cradlebond
