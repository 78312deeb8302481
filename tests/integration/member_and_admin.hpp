#pragma once

#include <cstdint>

#include "real_plugin_host.hpp"

// A world for tests of the group lists: the group "Breeders" required, a member of it aiming at
// a baby of their tribe, and an admin aiming at a stranger's creature. Both are refused until a
// refresh has filled the lists, and imprint once it has.
namespace member_and_admin {

inline constexpr std::int64_t kSeconds = 1'000'000;
inline constexpr std::uint64_t kMemberId = 1001;
inline constexpr std::uint64_t kAdminId = 1003;
inline constexpr const char* kImprinted = "Dino Max Imprinted!";
inline constexpr const char* kNotInTribe = "Dino is not in your tribe!";

void Populate(RealPluginHost& session);

}  // namespace member_and_admin
