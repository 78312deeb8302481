#include "sandbox/host/permission_groups.hpp"

#include <algorithm>

namespace sandbox {

void PermissionGroups::Add(const std::string& group, const std::vector<std::uint64_t>& ids) {
  std::lock_guard lock(mutex_);
  std::vector<std::uint64_t>& members = groups_[group];
  members.insert(members.end(), ids.begin(), ids.end());
}

void PermissionGroups::Remove(const std::string& group, const std::vector<std::uint64_t>& ids) {
  std::lock_guard lock(mutex_);
  const auto found = groups_.find(group);
  if (found == groups_.end()) {
    return;
  }
  std::erase_if(found->second, [&](std::uint64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  });
}

void PermissionGroups::Clear(const std::string& group) {
  std::lock_guard lock(mutex_);
  groups_.erase(group);
}

std::vector<std::uint64_t> PermissionGroups::Members(const std::string& group) const {
  std::lock_guard lock(mutex_);
  const auto found = groups_.find(group);
  return found == groups_.end() ? std::vector<std::uint64_t>() : found->second;
}

}  // namespace sandbox
