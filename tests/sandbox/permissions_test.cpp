// The stand-in permissions library, bound by name as the plugin binds it.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "fake_plugin_host.hpp"
#include "host/permissions_api.hpp"
#include "platform/dynamic_library.hpp"
#include "sandbox/host/allocator.hpp"

namespace {

using nlohmann::ordered_json;

// Binds the library by its file name alone, as the plugin does at each refresh.
class ByName {
 public:
  ByName()
      : library_(cradlebond::platform::OpenLibrary(
            cradlebond::platform::LibraryFileName("Permissions"), error_)) {}
  // Also runs after a failed open, when it hands CloseLibrary the null handle that Bound()
  // reports.
  ~ByName() { cradlebond::platform::CloseLibrary(library_); }
  // Each object closes its handle once. A copy would close the same handle a second time.
  ByName(const ByName&) = delete;
  ByName& operator=(const ByName&) = delete;

  [[nodiscard]] bool Bound() const { return library_ != nullptr; }
  // Looks the symbol up on every call and doesn't check it, so callers make sure of Bound() first.
  // The returned array belongs to the caller, whose destructor gives its storage back, and an
  // exception from the library passes straight through.
  TArray<std::uint64_t> Members(const char* group) {
    auto* function = reinterpret_cast<Permissions::GetGroupMembersFunction>(
        cradlebond::platform::FindSymbol(library_, Permissions::kGetGroupMembersSymbol));
    return function(FString(group));
  }

 private:
  // Must stay declared before library_: members are initialised in declaration order, and
  // OpenLibrary is given this string while library_ is being initialised.
  std::string error_;
  cradlebond::platform::LibraryHandle library_;
};

// Copies the elements into a standard vector, so that expectations can compare them with a plain
// list. It walks from begin() to end() and so needs an array whose count is true; the malformed
// answers further down don't go through it.
std::vector<std::uint64_t> Ids(const TArray<std::uint64_t>& array) {
  return {array.begin(), array.end()};
}

// Adding appends and keeps duplicates: {5, 3} followed by {5} is answered as 5, 3, 5, with a
// capacity of exactly 3. The block lookup succeeds only for storage that the game allocator knows.
TEST(StandInPermissions, ListsMembersInTheOrderAddedInGameAllocatorStorage) {
  FakePluginHost session;
  session->Groups().Add("Breeders", {5, 3});
  session->Groups().Add("Breeders", {5});
  ByName permissions;
  ASSERT_TRUE(permissions.Bound());

  const TArray<std::uint64_t> members = permissions.Members("Breeders");
  EXPECT_EQ(Ids(members), (std::vector<std::uint64_t>{5, 3, 5}));
  EXPECT_EQ(members.Max(), 3);
  EXPECT_TRUE(sandbox::GameAllocator::Instance().BlockId(members.GetData()).has_value());

  // Group names are case-sensitive, so "breeders" is a different, unknown group. It gets an empty
  // array without storage instead of an error.
  const TArray<std::uint64_t> unknown = permissions.Members("breeders");
  EXPECT_EQ(unknown.Num(), 0);
  EXPECT_EQ(unknown.GetData(), nullptr);
  // Unknown groups are recorded too: the two queries leave counts 3 and 0, in the order they were
  // asked.
  EXPECT_EQ(session.Field(sandbox::EventKind::kPermissions, "members"),
            (std::vector<ordered_json>{3, 0}));
  EXPECT_EQ(session.Field(sandbox::EventKind::kPermissions, "group"),
            (std::vector<ordered_json>{"Breeders", "breeders"}));
}

TEST(StandInPermissions, RemoveTakesOutEveryOccurrenceAndClearEmpties) {
  FakePluginHost session;
  sandbox::PermissionGroups& groups = session->Groups();
  groups.Add("g", {1, 2, 1, 3});
  // One id in the list removes both of its occurrences: {1, 2, 1, 3} becomes {2, 3}, and the rest
  // keep their order.
  groups.Remove("g", {1});
  EXPECT_EQ(groups.Members("g"), (std::vector<std::uint64_t>{2, 3}));
  groups.Clear("g");
  EXPECT_TRUE(groups.Members("g").empty());
}

TEST(StandInPermissions, AbsentCannotBeBoundByNameAndPresentCanAgain) {
  FakePluginHost session;
  session->SetPermissionsMode(sandbox::PermissionsMode::kAbsent);
  // The temporary lives only for this statement, so no handle from this check is still open when
  // the mode changes back.
  EXPECT_FALSE(ByName().Bound());
  session->SetPermissionsMode(sandbox::PermissionsMode::kPresent);
  EXPECT_TRUE(ByName().Bound());
}

TEST(StandInPermissions, ThrowingModeThrowsAndReportsWhy) {
  FakePluginHost session;
  session->Groups().Add("Admins", {1});
  session->SetPermissionsMode(sandbox::PermissionsMode::kThrowing);
  ByName permissions;
  ASSERT_TRUE(permissions.Bound());
  // Counted after binding, so the comparison covers the throwing call alone: the FString made for
  // the group name, and whatever the library had allocated by then, must be given back while the
  // exception unwinds.
  const std::size_t before = session->OutstandingBlocks();
  EXPECT_THROW(permissions.Members("Admins"), std::runtime_error);
  EXPECT_EQ(session->OutstandingBlocks(), before);
  const std::vector<sandbox::Event> events =
      session->Events().OfKind(sandbox::EventKind::kPermissions);
  // A query that throws still leaves exactly one event, which carries the reason under "error" and
  // has no "members" at all, not even a zero.
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0]["group"], "Admins");
  EXPECT_TRUE(events[0]["error"].is_string());
  EXPECT_FALSE(events[0].contains("members"));
}

TEST(StandInPermissions, DelayedQueriesAnswerAfterTheDelayBeforeTheHookRuns) {
  FakePluginHost session;
  session->Groups().Add("g", {7});
  session->Groups().SetQueryDelay(std::chrono::milliseconds(200));
  // Starts at the clock's epoch. If the hook never ran, the difference below would come out
  // negative and fail the test.
  std::chrono::steady_clock::time_point hook_ran;
  session->Groups().SetQueryHook(
      [&hook_ran](const std::string&) { hook_ran = std::chrono::steady_clock::now(); });
  ByName permissions;
  // Read before the query starts, so the 200 ms is only a lower bound: a slow machine makes the
  // difference larger and can't fail the test.
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(Ids(permissions.Members("g")), std::vector<std::uint64_t>{7});
  EXPECT_GE(hook_ran - asked, std::chrono::milliseconds(200));

  // With the delay at zero and no hook set, the same query must still give the same answer. The
  // hook also holds a reference to hook_ran, which is destroyed before session because it was
  // declared later.
  session->Groups().SetQueryDelay(std::chrono::microseconds(0));
  session->Groups().SetQueryHook(nullptr);
  EXPECT_EQ(Ids(permissions.Members("g")), std::vector<std::uint64_t>{7});
}

TEST(StandInPermissions, ItsOwnAllocationsStayOutOfTheTrace) {
  FakePluginHost session(true);
  session->Groups().Add("g", {1, 2});
  ByName permissions;
  // Stays alive until the end of the test, so its own release can't be in the trace yet. The pair
  // of calls expected below therefore belongs to the name string alone.
  const TArray<std::uint64_t> members = permissions.Members("g");
  ASSERT_EQ(members.Num(), 2);
  // Only the test's own FString for the group name, made and given back.
  EXPECT_EQ(session.Field(sandbox::EventKind::kCall, "name"),
            (std::vector<ordered_json>{"FMemory.Malloc", "FMemory.Free"}));
}

// One corrupted answer. The group holds the real members, while count, capacity and has_storage
// describe the array handed out, which may contradict them. The word is what the event reports
// under "corrupt".
struct MalformedCase {
  const char* name;
  const char* word;
  sandbox::PermissionsCorruption corruption;
  std::vector<std::uint64_t> group;
  std::int32_t count;
  std::int32_t capacity;
  bool has_storage;
};

class MalformedAnswers : public testing::TestWithParam<MalformedCase> {};

// Only what the library hands out: the plugin's side of these answers is tested with the plugin.
TEST_P(MalformedAnswers, HandOutTheNamedArrayAndSaySo) {
  const MalformedCase& c = GetParam();
  FakePluginHost session;
  session->Groups().Add("g", c.group);
  session->SetPermissionsCorruption(c.corruption);
  ByName permissions;
  ASSERT_TRUE(permissions.Bound());
  {
    // The inner block ends this array's life before the outstanding blocks are counted. Without
    // it, the array's storage would still be held at that point.
    const TArray<std::uint64_t> members = permissions.Members("g");
    EXPECT_EQ(members.Num(), c.count);
    EXPECT_EQ(members.Max(), c.capacity);
    EXPECT_EQ(members.GetData() != nullptr, c.has_storage);
    if (c.has_storage) {
      EXPECT_TRUE(sandbox::GameAllocator::Instance().BlockId(members.GetData()).has_value());
    }
    // Reads only the first element and never loops up to Num(): with a count of 100000 over a
    // capacity of 2, that would run far past the storage. An empty group has storage here but no
    // first member to compare with.
    if (!c.group.empty() && c.has_storage) {
      EXPECT_EQ(members.GetData()[0], c.group[0]);
    }
  }
  // The event records the count as handed out, not the group's real size: -5 for the group {7},
  // for example.
  EXPECT_EQ(session.Field(sandbox::EventKind::kPermissions, "members"),
            std::vector<ordered_json>{c.count});
  EXPECT_EQ(session.Field(sandbox::EventKind::kPermissions, "corrupt"),
            std::vector<ordered_json>{c.word});
  EXPECT_EQ(session->OutstandingBlocks(), 0U) << "the caller's destructor gives the block back";

  // Corruption changes only the answers, not the stored group, so switching it off brings the true
  // count back, such as 2 for {1, 2}.
  session->SetPermissionsCorruption(sandbox::PermissionsCorruption::kOff);
  EXPECT_EQ(permissions.Members("g").Num(), static_cast<std::int32_t>(c.group.size()));
}

// The empty group is a case of its own because its answer still has storage, with a capacity of 1
// and no members. Null data is the one case without storage, and its count and capacity of 5 match
// neither each other's backing nor the group's two members.
INSTANTIATE_TEST_SUITE_P(
    Corrupt, MalformedAnswers,
    testing::Values(MalformedCase{"NullData",
                                  "null-data",
                                  sandbox::PermissionsCorruption::kNullData,
                                  {1, 2},
                                  5,
                                  5,
                                  false},
                    MalformedCase{"CountOverCapacity",
                                  "count-over-capacity",
                                  sandbox::PermissionsCorruption::kCountOverCapacity,
                                  {1, 2},
                                  100000,
                                  2,
                                  true},
                    MalformedCase{"CountOverCapacityOfAnEmptyGroup",
                                  "count-over-capacity",
                                  sandbox::PermissionsCorruption::kCountOverCapacity,
                                  {},
                                  100000,
                                  1,
                                  true},
                    MalformedCase{"NegativeCount",
                                  "negative-count",
                                  sandbox::PermissionsCorruption::kNegativeCount,
                                  {7},
                                  -5,
                                  1,
                                  true}),
    test_support::NameField());

}  // namespace
