/*
 * Holds the removed names in a set under a mutex, with an atomic flag that lets Contains skip the
 * lock while the set is empty. Remove and Restore refuse unknown names before they lock, and they
 * update flag and set under one lock.
 */
#include "sandbox/host/removed_members.hpp"

#include <algorithm>

#include "sandbox/host/errors.hpp"

namespace sandbox {

namespace {

void RequireKnown(const std::string& name) {
  const std::vector<std::string> known = GameMemberNames();
  if (std::find(known.begin(), known.end(), name) == known.end()) {
    throw Error("no game member is named " + name);
  }
}

}  // namespace

void RemovedMembers::Remove(const std::string& name) {
  RequireKnown(name);
  std::lock_guard lock(mutex_);
  names_.insert(name);
  any_.store(true, std::memory_order_release);
}

void RemovedMembers::Restore(const std::string& name) {
  RequireKnown(name);
  std::lock_guard lock(mutex_);
  names_.erase(name);
  // Restoring one of two removed names must leave the flag set, or Contains would miss the other.
  any_.store(!names_.empty(), std::memory_order_release);
}

bool RemovedMembers::Contains(std::string_view name) const {
  if (!any_.load(std::memory_order_acquire)) {
    return false;
  }
  std::lock_guard lock(mutex_);
  return names_.contains(name);
}

}  // namespace sandbox
