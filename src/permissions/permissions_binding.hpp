#pragma once

#include <string>

#include "host/permissions_api.hpp"

namespace cradlebond {

// The permissions plugin as one refresh found it. It is a separate plugin that may be loaded
// after this one, or unloaded and loaded again by the host, so each refresh binds it anew by its
// library's name and keeps no hold on it in between. The refresh's task binds it before entering
// this plugin and lets it go after leaving (ResidentLibrary::MakeBindingTask); this is what the
// task found.
class PermissionsBinding {
 public:
  // The library's file name on this platform ("Permissions.dll", "libPermissions.so").
  static std::string LibraryName();

  // `function` as the task found it, or null with the reason in `error`.
  PermissionsBinding(void* function, const char* error);

  // Null when the library or its function could not be bound; Error() then says why.
  [[nodiscard]] Permissions::GetGroupMembersFunction GetGroupMembers() const {
    return get_group_members_;
  }
  [[nodiscard]] const std::string& Error() const { return error_; }

 private:
  std::string error_;
  Permissions::GetGroupMembersFunction get_group_members_ = nullptr;
};

}  // namespace cradlebond
