#pragma once

#include <cstdint>

#include "host/fstring.hpp"
#include "host/tarray.hpp"

// The permissions plugin, a separate library bound by name when it is first needed.
namespace Permissions {

// The members of a group by player id; empty for an unknown group. The caller owns the array
// and gives its storage back to the game allocator.
TArray<std::uint64_t> GetGroupMembers(const FString& group);

using GetGroupMembersFunction = TArray<std::uint64_t> (*)(const FString& group);

// The symbol under which the compiler exports GetGroupMembers.
#ifdef _MSC_VER
inline constexpr const char* kGetGroupMembersSymbol =
    "?GetGroupMembers@Permissions@@YA?AV?$TArray@_KVFDefaultAllocator@@@@AEBVFString@@@Z";
#else
inline constexpr const char* kGetGroupMembersSymbol =
    "_ZN11Permissions15GetGroupMembersERK7FString";
#endif

}  // namespace Permissions
