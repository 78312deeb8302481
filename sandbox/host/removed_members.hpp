#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

// Every game member the sandbox's host finds by name: functions, fields and the bit field.
std::vector<std::string> GameMemberNames();

// The game members that a game update took away. From their removal on, the host's lookups
// find nothing under these names for the plugin; the host's own uses (building a chat message,
// the stand-in permissions plugin's answer) still find them.
class RemovedMembers {
 public:
  // Throws Error for a name that is no game member the sandbox knows.
  void Remove(const std::string& name);
  // Finds it again, as a game version that has it would.
  void Restore(const std::string& name);
  [[nodiscard]] bool Contains(std::string_view name) const;

 private:
  // Lookups come many a command, from the chat thread and the timer's; while nothing is
  // removed they skip the lock.
  std::atomic<bool> any_{false};
  mutable std::mutex mutex_;
  std::set<std::string, std::less<>> names_;
};

}  // namespace sandbox
