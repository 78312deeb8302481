/*
 * Answers a permission query in two stages. AnswerGroupMembers queries the running session's
 * groups, packs either a failure text or the members with the corruption in force into a
 * GroupAnswer, and emits one permissions event for it. MembersArray then turns such an answer into
 * the array, well formed unless a corruption is set. The count in the event and the count written
 * into a malformed array both come from AnsweredCount, so the two agree.
 */
#include "sandbox/host/permissions_service.hpp"

#include <algorithm>
#include <cstring>

#include "platform/dynamic_library.hpp"
#include "sandbox/host/fstring_text.hpp"
#include "sandbox/host/running_session.hpp"
#include "sandbox/host/trace.hpp"
#include "sandbox/platform/system_files.hpp"

namespace sandbox {
namespace {

// The array's layout as the caller reads it; TArray itself keeps its fields well-formed, so a
// malformed answer is written over it in this form.
struct ArrayFields {
  std::uint64_t* data;
  std::int32_t count;
  std::int32_t capacity;
};
// MembersArray copies this many bytes out of a TArray and back into it, so a difference in size
// has to stop the build.
static_assert(sizeof(ArrayFields) == sizeof(TArray<std::uint64_t>));

constexpr std::int32_t kNullDataCount = 5;
constexpr std::int32_t kCountOverCapacity = 100000;
constexpr std::int32_t kNegativeCount = -5;

const char* CorruptionName(PermissionsCorruption corruption) {
  switch (corruption) {
    case PermissionsCorruption::kNullData:
      return "null-data";
    case PermissionsCorruption::kCountOverCapacity:
      return "count-over-capacity";
    case PermissionsCorruption::kNegativeCount:
      return "negative-count";
    case PermissionsCorruption::kOff:
      break;
  }
  return "off";
}

// Under a corruption the count has nothing to do with the members held: a group of 2 answers 5 for
// null-data, 100000 for count-over-capacity, -5 for negative-count, and 2 when the corruption is
// off.
std::int32_t AnsweredCount(const GroupAnswer& answer) {
  switch (answer.corruption) {
    case PermissionsCorruption::kNullData:
      return kNullDataCount;
    case PermissionsCorruption::kCountOverCapacity:
      return kCountOverCapacity;
    case PermissionsCorruption::kNegativeCount:
      return kNegativeCount;
    case PermissionsCorruption::kOff:
      break;
  }
  return static_cast<std::int32_t>(answer.members.size());
}

}  // namespace

GroupAnswer AnswerGroupMembers(const FString& group) {
  Session& session = RunningSession("Permissions::GetGroupMembers");
  session.NoteQueryBegun();
  const std::string name = FStringToUtf8(group);
  // The query may take real time and run a hook, so the mode and the corruption are read only
  // after it and reflect what was changed meanwhile.
  std::vector<std::uint64_t> members = session.Groups().Query(name);
  if (session.PermissionsUseLoader()) {
    std::string ignored;
    cradlebond::platform::CloseLibrary(
        cradlebond::platform::OpenLibrary(platform::SystemLibraryFileName(), ignored));
  }
  // The members already read are dropped here, and the event carries "error" in place of
  // "members".
  if (session.GetPermissionsMode() == PermissionsMode::kThrowing) {
    GroupAnswer answer{{}, session.PermissionsThrowText()};
    session.Emit(EventKind::kPermissions, {{"group", name}, {"error", *answer.failure}});
    return answer;
  }
  GroupAnswer answer{std::move(members), std::nullopt, session.GetPermissionsCorruption()};
  nlohmann::ordered_json fields = {{"group", name}, {"members", AnsweredCount(answer)}};
  if (answer.corruption != PermissionsCorruption::kOff) {
    fields["corrupt"] = CorruptionName(answer.corruption);
  }
  session.Emit(EventKind::kPermissions, std::move(fields));
  return answer;
}

TArray<std::uint64_t> MembersArray(const GroupAnswer& answer) {
  // The allocation is the permissions library's, not the plugin's: it stays out of the trace.
  const UntracedScope untraced;
  TArray<std::uint64_t> members;
  const auto size = static_cast<std::int32_t>(answer.members.size());
  if (answer.corruption == PermissionsCorruption::kCountOverCapacity) {
    // Some storage to read past, even for an empty group.
    members.Reserve(std::max(size, 1));
  } else if (answer.corruption != PermissionsCorruption::kNullData) {
    members.Reserve(size);
  }
  // For null-data nothing is reserved or appended, so the array stays as it was constructed until
  // its fields are overwritten below.
  if (answer.corruption != PermissionsCorruption::kNullData) {
    members.Append(answer.members.data(), size);
  }
  if (answer.corruption == PermissionsCorruption::kOff) {
    return members;
  }
  // The data pointer is kept as it is and only the numbers are changed. Null-data also sets the
  // capacity to 5, so that the count does not exceed it and the missing storage is the one thing
  // wrong.
  ArrayFields fields{};
  std::memcpy(&fields, static_cast<const void*>(&members), sizeof fields);
  fields.count = AnsweredCount(answer);
  if (answer.corruption == PermissionsCorruption::kNullData) {
    fields.capacity = fields.count;
  }
  std::memcpy(static_cast<void*>(&members), &fields, sizeof fields);
  return members;
}

}  // namespace sandbox
