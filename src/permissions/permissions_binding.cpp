#include "permissions/permissions_binding.hpp"

namespace cradlebond {

PermissionsBinding::PermissionsBinding()
    : library_name_(platform::LibraryFileName("Permissions")),
      library_(platform::OpenLibrary(library_name_, error_)) {
  if (library_ == nullptr) {
    return;
  }
  void* symbol = platform::FindSymbol(library_, platform::GetGroupMembersSymbol());
  if (symbol == nullptr) {
    error_ = std::string("it has no function ") + platform::GetGroupMembersSymbol();
    return;
  }
  get_group_members_ = reinterpret_cast<Permissions::GetGroupMembersFunction>(symbol);
}

PermissionsBinding::~PermissionsBinding() { platform::CloseLibrary(library_); }

}  // namespace cradlebond
