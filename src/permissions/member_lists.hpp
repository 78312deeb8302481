#pragma once

#include <cstdint>

#include "common/mutex.hpp"
#include "host/tarray.hpp"

namespace cradlebond {

// Cached member lists of the admin group ("Admins" unless configured) and of the configured group,
// as the permissions plugin last returned them (duplicates and order kept). The chat thread reads
// them while the host's timer replaces them, possibly on another thread; the lock makes each
// replacement whole and is never held while the permissions plugin is asked.
extern Mutex MemberListLock;
extern TArray<std::uint64_t> AdminMembers GUARDED_BY(MemberListLock);
extern TArray<std::uint64_t> AllowedGroupMembers GUARDED_BY(MemberListLock);

// False for everyone while the configured admin group is empty.
bool IsAdminMember(std::uint64_t player_id) EXCLUDES(MemberListLock);
// True for everyone while no group is required; otherwise only for members of the group.
bool PassesGroupRule(std::uint64_t player_id) EXCLUDES(MemberListLock);

// Replaces a list's contents with `returned`, sizing its storage exactly once. Throws
// game::MissingMember or std::bad_alloc, with the list unchanged, when it cannot.
void ReplaceMembers(TArray<std::uint64_t>& list, const TArray<std::uint64_t>& returned)
    REQUIRES(MemberListLock);

}  // namespace cradlebond
