/*
 * Keeps a list of ids per group and answers queries from it. Edits and reads hold mutex_, while
 * the hook and the delay have hook_mutex_ to themselves. Query never holds both: it copies the
 * hook and delay, sleeps, runs the hook and only then reads through Members, so edits made by the
 * hook show in the same answer.
 */
#include "sandbox/host/permission_groups.hpp"

#include <algorithm>
#include <thread>

namespace sandbox {

void PermissionGroups::Add(const std::string& group, const std::vector<std::uint64_t>& ids) {
  std::lock_guard lock(mutex_);
  std::vector<std::uint64_t>& members = groups_[group];
  members.insert(members.end(), ids.begin(), ids.end());
}

// The ids that remain keep their order. A group emptied this way stays in the map, unlike after
// Clear, but Members answers both with an empty list.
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

void PermissionGroups::SetQueryHook(QueryHook hook) {
  std::lock_guard lock(hook_mutex_);
  hook_ = std::move(hook);
}

void PermissionGroups::SetQueryDelay(std::chrono::microseconds delay) {
  std::lock_guard lock(hook_mutex_);
  delay_ = delay;
}

std::vector<std::uint64_t> PermissionGroups::Query(const std::string& group) {
  QueryHook hook;
  std::chrono::microseconds delay{0};
  {
    std::lock_guard lock(hook_mutex_);
    hook = hook_;
    delay = delay_;
  }
  // Outside every lock: the hook may edit the groups, or block, and so may the delay.
  if (delay.count() > 0) {
    std::this_thread::sleep_for(delay);
  }
  if (hook) {
    hook(group);
  }
  return Members(group);
}

}  // namespace sandbox
