// A permissions plugin that answers as the sandbox's stand-in does, or, once told to, with arrays
// whose count, capacity and storage disagree, as a faulty one might. Its own name and place make
// the host load it instead of the stand-in.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "host/permissions_api.hpp"
#include "sandbox/host/permissions_service.hpp"
#include "sandbox/host/trace.hpp"

namespace {

std::atomic<bool> malformed{false};
std::atomic<std::int32_t> answer_count{0};
std::atomic<std::int32_t> answer_capacity{0};
std::atomic<bool> answer_storage{false};

// The array's own fields, which TArray keeps to itself: a faulty plugin writes whatever it likes.
struct ArrayFields {
  std::uint64_t* data;
  std::int32_t count;
  std::int32_t capacity;
};
static_assert(sizeof(ArrayFields) == sizeof(TArray<std::uint64_t>));

TArray<std::uint64_t> MalformedAnswer() {
  TArray<std::uint64_t> answer;
  const std::int32_t capacity = answer_capacity.load();
  if (answer_storage.load() && capacity > 0) {
    answer.Reserve(capacity);
    for (std::int32_t i = 0; i < capacity; ++i) {
      answer.Emplace(std::uint64_t{1001});  // the member's id, so that it would pass if read
    }
  }
  ArrayFields fields{};
  std::memcpy(&fields, static_cast<const void*>(&answer), sizeof fields);
  fields.count = answer_count.load();
  fields.capacity = capacity;
  std::memcpy(static_cast<void*>(&answer), &fields, sizeof fields);
  return answer;
}

}  // namespace

// `count`, `capacity` and whether the array has storage (`capacity` ids) for the answers from now
// on; `well_formed` true returns to the groups' real members.
extern "C" __attribute__((visibility("default"))) void CradlebondShapeAnswers(bool well_formed,
                                                                              std::int32_t count,
                                                                              std::int32_t capacity,
                                                                              bool storage) {
  answer_count.store(count);
  answer_capacity.store(capacity);
  answer_storage.store(storage);
  malformed.store(!well_formed);
}

namespace Permissions {

TArray<std::uint64_t> GetGroupMembers(const FString& group) {
  sandbox::GroupAnswer answer = sandbox::AnswerGroupMembers(group);
  if (answer.failure) {
    throw std::runtime_error(*answer.failure);
  }
  const sandbox::UntracedScope untraced;
  if (malformed.load()) {
    return MalformedAnswer();
  }
  TArray<std::uint64_t> members;
  members.Reserve(static_cast<std::int32_t>(answer.members.size()));
  for (const std::uint64_t id : answer.members) {
    members.Emplace(id);
  }
  return members;
}

}  // namespace Permissions
