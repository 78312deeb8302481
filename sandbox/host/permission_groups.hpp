#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sandbox {

// The stand-in permissions plugin's groups: names compared exactly, members in the order added,
// an id added twice listed twice.
class PermissionGroups {
 public:
  // Runs at each query of the stand-in permissions library, before it reads the table, on the
  // thread that queries; it may change the groups. Tests use it to act inside a refresh.
  using QueryHook = std::function<void(const std::string& group)>;

  void Add(const std::string& group, const std::vector<std::uint64_t>& ids);
  // Takes out every occurrence of each id.
  void Remove(const std::string& group, const std::vector<std::uint64_t>& ids);
  void Clear(const std::string& group);
  // Empty for a group nobody has added to.
  [[nodiscard]] std::vector<std::uint64_t> Members(const std::string& group) const;

  // Null removes the hook.
  void SetQueryHook(QueryHook hook);
  // Real time that each query spends before it answers, as a permissions plugin that asks a
  // slow database would; zero (the default) answers at once.
  void SetQueryDelay(std::chrono::microseconds delay);
  // What the permissions library answers: the delay passes, the hook runs, then the members are
  // read.
  [[nodiscard]] std::vector<std::uint64_t> Query(const std::string& group);

 private:
  std::mutex hook_mutex_;
  QueryHook hook_;
  std::chrono::microseconds delay_{0};
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<std::uint64_t>> groups_;
};

}  // namespace sandbox
