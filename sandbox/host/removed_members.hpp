#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sandbox {

// Every game member the sandbox's host finds by name: functions, fields and the bit field.
std::vector<std::string> GameMemberNames();

// A name that a lookup of the plugin found missing, which the host then added to its table.
struct MemberInsert {
  std::string name;
  std::thread::id thread;
  // On the loading thread, while the plugin's start ran.
  bool in_start;
};

// The game members that a game update took away, and the host's table of names as a miss
// changes it. From their removal on, the host's lookups find nothing under these names for the
// plugin; the host's own uses (building a chat message, the stand-in permissions plugin's
// answer) still find them. The real host adds a name it does not hold to its table at the
// lookup, so a miss on a thread other than the loading one races with every other lookup there:
// a plugin asks every name at its start, and a miss after it of a name that was missing when the
// start began is the plugin's fault (PluginBug). A name removed after the start is the script's
// doing, which no game update does to a running server, and its miss is only recorded.
class RemovedMembers {
 public:
  // Throws Error for a name that is no game member the sandbox knows.
  void Remove(const std::string& name);
  // Finds it again, as a game version that has it would.
  void Restore(const std::string& name);
  [[nodiscard]] bool Contains(std::string_view name) const;

  // The plugin's start runs on the calling thread from StartBegins to StartEnds; its load lasts
  // until LoadEnds (at once after a start that left no library loaded).
  void StartBegins();
  void StartEnds();
  void LoadEnds();
  // Whether the calling thread is running the plugin's start.
  [[nodiscard]] bool InStart() const;

  // A lookup of the plugin found nothing under `name` (removed, or no member at all): the host
  // adds it to its table unless it holds it already, and the insert is recorded.
  void Missed(std::string_view name);
  [[nodiscard]] std::vector<MemberInsert> Inserts() const;

 private:
  // Lookups come many a command, from the chat thread and the timer's; while nothing is
  // removed they skip the lock.
  std::atomic<bool> any_{false};
  mutable std::mutex mutex_;
  std::set<std::string, std::less<>> names_;
  // Removed after the running load's start began.
  std::set<std::string, std::less<>> removed_in_load_;
  // Added by a miss, until restored or removed again.
  std::set<std::string, std::less<>> held_;
  std::vector<MemberInsert> inserts_;
  bool load_on_ = false;
  bool starting_ = false;
  std::thread::id loading_thread_;
};

}  // namespace sandbox
