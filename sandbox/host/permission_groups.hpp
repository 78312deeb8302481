#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sandbox {

// The stand-in permissions plugin's groups: names compared exactly, members in the order added,
// an id added twice listed twice.
class PermissionGroups {
 public:
  void Add(const std::string& group, const std::vector<std::uint64_t>& ids);
  // Takes out every occurrence of each id.
  void Remove(const std::string& group, const std::vector<std::uint64_t>& ids);
  void Clear(const std::string& group);
  // Empty for a group nobody has added to.
  [[nodiscard]] std::vector<std::uint64_t> Members(const std::string& group) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<std::uint64_t>> groups_;
};

}  // namespace sandbox
