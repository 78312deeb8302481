#include "resident/refresh_task.hpp"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "host/permissions_api.hpp"
#include "platform/dynamic_library.hpp"
#include "resident/load_lock.hpp"

namespace cradlebond::resident {
namespace {

struct Refresh {
  std::uint64_t load;
  RefreshSteps steps;
  std::string library;
  std::string symbol;
};

void ReportFailure(const Refresh& refresh, RefreshFailure failure, const char* detail) {
  RunIfCurrent(refresh.load, [&] { refresh.steps.failed(failure, detail); });
}

// One group: false when the refresh ends here. The answer is freed before the name, each
// through the game's allocator, whether or not the load is still current.
bool RefreshGroup(const Refresh& refresh, Permissions::GetGroupMembersFunction get_group_members,
                  MemberGroup group) {
  FString name;
  bool made = false;
  if (!RunIfCurrent(refresh.load, [&] { made = refresh.steps.group_name(group, &name); }) ||
      !made) {
    return false;
  }
  std::optional<TArray<std::uint64_t>> members;
  try {
    members.emplace(get_group_members(name));
  } catch (const std::exception& error) {
    // Reported from inside the handler: the exception and its text may belong to the
    // permissions library, which stays bound until the refresh is over.
    ReportFailure(refresh, RefreshFailure::kThrew, error.what());
    return false;
  } catch (...) {
    ReportFailure(refresh, RefreshFailure::kThrewUnknown, "");
    return false;
  }
  bool replaced = false;
  return RunIfCurrent(refresh.load,
                      [&] { replaced = refresh.steps.replace_members(group, &*members); }) &&
         replaced;
}

void Run(const Refresh& refresh) {
  // Read without the load lock, only to spare ended loads the binding; the lock decides later.
  if (!IsCurrentLoad(refresh.load)) {
    return;
  }
  std::string error;
  const platform::LibraryHandle library = platform::BindLoadedLibrary(refresh.library, error);
  Permissions::GetGroupMembersFunction get_group_members = nullptr;
  if (library != nullptr) {
    get_group_members = reinterpret_cast<Permissions::GetGroupMembersFunction>(
        platform::FindSymbol(library, refresh.symbol.c_str()));
    if (get_group_members == nullptr) {
      error = "it has no function " + refresh.symbol;
    }
  }
  if (get_group_members == nullptr) {
    ReportFailure(refresh, RefreshFailure::kCannotBind, error.c_str());
  } else {
    bool complete = true;
    for (std::int32_t group = 0; group < kMemberGroups && complete; ++group) {
      complete = RefreshGroup(refresh, get_group_members, static_cast<MemberGroup>(group));
    }
    if (complete) {
      RunIfCurrent(refresh.load, [&] { refresh.steps.succeeded(); });
    }
  }
  // The counted reference kept the library loaded while its code or its objects were in use,
  // even if the host unloaded it meanwhile.
  platform::CloseLibrary(library);
}

}  // namespace

void MakeRefreshTask(const RefreshSteps* steps, const char* library, const char* symbol,
                     std::function<void()>* task) {
  // Read without the load lock: the plugin makes this task inside a task of its own.
  Refresh refresh{CurrentLoad(), *steps, library, symbol};
  *task = [refresh = std::move(refresh)] { Run(refresh); };
}

}  // namespace cradlebond::resident
