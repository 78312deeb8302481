#pragma once

#include <string>

#include "host/permissions_api.hpp"
#include "platform/dynamic_library.hpp"

namespace cradlebond {

// The permissions plugin, bound by its library's name for the length of one refresh. It is a
// separate plugin that may be loaded after this one, or unloaded and loaded again by the host,
// so each refresh binds it anew and keeps no hold on it in between.
class PermissionsBinding {
 public:
  PermissionsBinding();
  ~PermissionsBinding();
  PermissionsBinding(const PermissionsBinding&) = delete;
  PermissionsBinding& operator=(const PermissionsBinding&) = delete;

  // Null when the library or its function could not be bound; Error() then says why.
  [[nodiscard]] Permissions::GetGroupMembersFunction GetGroupMembers() const {
    return get_group_members_;
  }
  [[nodiscard]] const std::string& Error() const { return error_; }
  [[nodiscard]] const std::string& LibraryName() const { return library_name_; }

 private:
  std::string library_name_;
  std::string error_;
  platform::LibraryHandle library_ = nullptr;
  Permissions::GetGroupMembersFunction get_group_members_ = nullptr;
};

}  // namespace cradlebond
