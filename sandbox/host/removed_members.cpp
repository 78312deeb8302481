/*
 * Keeps the names of the game members that were taken away, and records lookups that found
 * nothing. StartBegins, StartEnds and LoadEnds bracket a plugin's load in that order, and Missed
 * uses the flags they set to tell a permitted miss from a plugin bug. The mutex guards all of this
 * state except any_, an atomic that lets Contains answer without locking while nothing is removed.
 */
#include "sandbox/host/removed_members.hpp"

#include <algorithm>
#include <optional>
#include <sstream>

#include "sandbox/host/errors.hpp"

namespace sandbox {

namespace {

// Called before the lock is taken, so an unknown name throws with the sets unchanged.
void RequireKnown(const std::string& name) {
  const std::vector<std::string> known = GameMemberNames();
  if (std::find(known.begin(), known.end(), name) == known.end()) {
    throw Error("no game member is named " + name);
  }
}

std::string MisplacedInsert(const MemberInsert& insert, std::thread::id loading_thread) {
  std::ostringstream thread;
  thread << insert.thread;
  return "looked up the game member \"" + insert.name +
         "\", which the host does not hold, after its start" +
         (insert.thread == loading_thread ? std::string(" on the loading thread")
                                          : " on thread " + thread.str()) +
         ": the real host adds the name to its table there, racing with every lookup on the "
         "other threads. The plugin's start must ask for every name it will look up";
}

}  // namespace

void RemovedMembers::Remove(const std::string& name) {
  RequireKnown(name);
  std::lock_guard lock(mutex_);
  // Only a name that was not yet removed leaves held_, which lets its next miss be recorded anew.
  if (names_.insert(name).second) {
    held_.erase(name);
  }
  // Exempts the name from the fault in Missed for the rest of this load.
  if (load_on_) {
    removed_in_load_.insert(name);
  }
  any_.store(true, std::memory_order_release);
}

void RemovedMembers::Restore(const std::string& name) {
  RequireKnown(name);
  std::lock_guard lock(mutex_);
  names_.erase(name);
  held_.erase(name);
  // With two names removed, restoring one leaves the flag true; restoring the second clears it.
  any_.store(!names_.empty(), std::memory_order_release);
}

bool RemovedMembers::Contains(std::string_view name) const {
  if (!any_.load(std::memory_order_acquire)) {
    return false;
  }
  std::lock_guard lock(mutex_);
  return names_.contains(name);
}

void RemovedMembers::StartBegins() {
  std::lock_guard lock(mutex_);
  load_on_ = true;
  starting_ = true;
  removed_in_load_.clear();
  loading_thread_ = std::this_thread::get_id();
}

void RemovedMembers::StartEnds() {
  std::lock_guard lock(mutex_);
  starting_ = false;
}

void RemovedMembers::LoadEnds() {
  std::lock_guard lock(mutex_);
  load_on_ = false;
  starting_ = false;
}

bool RemovedMembers::InStart() const {
  std::lock_guard lock(mutex_);
  return starting_ && loading_thread_ == std::this_thread::get_id();
}

void RemovedMembers::Missed(std::string_view name) {
  std::optional<std::string> fault;
  {
    std::lock_guard lock(mutex_);
    // A repeated miss ends here, so a name is recorded once until Remove or Restore takes it out
    // of held_.
    if (!held_.emplace(name).second) {
      return;
    }
    const std::thread::id thread = std::this_thread::get_id();
    const MemberInsert& insert = inserts_.emplace_back(
        MemberInsert{std::string(name), thread, starting_ && thread == loading_thread_});
    if (load_on_ && !insert.in_start && !removed_in_load_.contains(name)) {
      // The text is built under the lock because insert refers into inserts_, which a miss on
      // another thread could reallocate. The report itself waits until the lock is released.
      fault = MisplacedInsert(insert, loading_thread_);
    }
  }
  if (fault) {
    PluginBug(*fault);
  }
}

std::vector<MemberInsert> RemovedMembers::Inserts() const {
  std::lock_guard lock(mutex_);
  return inserts_;
}

}  // namespace sandbox
