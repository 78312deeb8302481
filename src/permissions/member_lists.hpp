#pragma once

#include <cstdint>

#include "common/mutex.hpp"
#include "host/tarray.hpp"
#include "resident/resident_interface.hpp"

namespace cradlebond {

// Cached member lists of the admin group ("Admins" unless configured) and of the configured group,
// holding the ids the permissions plugin last returned (duplicates kept), sorted, so that a test
// on the chat thread costs the same whatever the group's size. The chat thread reads them while
// the host's timer replaces them, possibly on another thread; the lock makes each replacement
// whole and is held only to exchange two arrays, never while a list is built or the permissions
// plugin asked.
extern Mutex MemberListLock;
extern TArray<std::uint64_t> AdminMembers CRADLEBOND_GUARDED_BY(MemberListLock);
extern TArray<std::uint64_t> AllowedGroupMembers CRADLEBOND_GUARDED_BY(MemberListLock);

// False for everyone while the configured admin group is empty.
bool IsAdminMember(std::uint64_t player_id) CRADLEBOND_EXCLUDES(MemberListLock);
// True for everyone while no group is required; otherwise only for members of the group.
bool PassesGroupRule(std::uint64_t player_id) CRADLEBOND_EXCLUDES(MemberListLock);

// How many ids each list holds now, duplicates counted.
struct MemberCounts {
  std::int32_t admins;
  std::int32_t allowed;
};
MemberCounts CountMembers() CRADLEBOND_EXCLUDES(MemberListLock);

// The ids of `returned`, every one of them, sorted in storage of their own sized exactly once.
// Built without the lock. Throws game::MissingMember or std::bad_alloc, having kept nothing,
// when it cannot.
[[nodiscard]] TArray<std::uint64_t> SortedMembers(const TArray<std::uint64_t>& returned);

// Puts `sorted` (from SortedMembers) in the list's place and hands back the list's old storage,
// for the caller to give back once it has released the lock: all a replacement does inside it.
// Calls nothing of the game.
[[nodiscard]] TArray<std::uint64_t> ExchangeMembers(resident::MemberGroup list,
                                                    TArray<std::uint64_t> sorted)
    CRADLEBOND_REQUIRES(MemberListLock);

// Asks for the list's own line of memory while the lock is being taken: after a large list was
// sorted it is far away, and the hold would wait for it.
void FetchForExchange(resident::MemberGroup list) noexcept;

// A refresh's replacement: FetchForExchange, the lock for ExchangeMembers alone, and the old
// storage given back after it.
void ReplaceMembers(resident::MemberGroup list, TArray<std::uint64_t> sorted)
    CRADLEBOND_EXCLUDES(MemberListLock);

}  // namespace cradlebond
