/*
 * Gives the untyped symbol address its callable type.
 */
#include "permissions/permissions_binding.hpp"

#include "platform/dynamic_library.hpp"

namespace cradlebond {

std::string PermissionsBinding::LibraryName() { return platform::LibraryFileName("Permissions"); }

// A null `error` becomes empty text, because std::string cannot be built from null.
PermissionsBinding::PermissionsBinding(void* function, const char* error)
    : error_(error != nullptr ? error : ""),
      get_group_members_(reinterpret_cast<Permissions::GetGroupMembersFunction>(function)) {}

}  // namespace cradlebond
