// What the permissions plugin answers is another plugin's record, and a replacement of a list
// may fail halfway. A malformed answer (a count its storage does not back, a negative count) is
// refused without being read; a replacement that cannot get new storage, or meets an allocator
// member a game update renamed, leaves the list as it was. Either way the admin still passes,
// the log names the real cause once, the game allocator gets every block back, and the next
// good answer is taken again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "case_names.hpp"
#include "member_and_admin.hpp"
#include "platform/dynamic_library.hpp"

namespace {

using namespace member_and_admin;

// The group name and the command word, held from the start, and both lists.
constexpr std::size_t kFilledBlocks = 4;
constexpr const char* kNotRefreshed = "Group members not refreshed";

using ShapeAnswers = void (*)(bool well_formed, std::int32_t count, std::int32_t capacity,
                              bool storage);

// The malformed permissions library, bound through the host's hold on it.
ShapeAnswers Shaper() {
  std::string error;
  cradlebond::platform::LibraryHandle library =
      cradlebond::platform::OpenLibrary(MALFORMED_PERMISSIONS, error);
  auto* shape = reinterpret_cast<ShapeAnswers>(
      cradlebond::platform::FindSymbol(library, "CradlebondShapeAnswers"));
  cradlebond::platform::CloseLibrary(library);
  return shape;
}

struct Shape {
  const char* name;
  std::int32_t count;
  std::int32_t capacity;
  bool storage;
};

class MalformedAnswers : public ::testing::TestWithParam<Shape> {};

TEST_P(MalformedAnswers, AreRefusedUnreadAndTheListsKeepTheirMembers) {
  const Shape& shape = GetParam();
  RealPluginHost session(false, MALFORMED_PERMISSIONS);
  Populate(session);
  ASSERT_TRUE(session.Load());
  session->Wait(30 * kSeconds);
  ASSERT_EQ(session->OutstandingBlocks(), kFilledBlocks);
  const ShapeAnswers shape_answers = Shaper();
  ASSERT_NE(shape_answers, nullptr);

  shape_answers(false, shape.count, shape.capacity, shape.storage);
  session->Wait(300 * kSeconds);  // ten refreshes
  session->Command("admin", "/imprint");
  EXPECT_EQ(session.LastAnswer(), kImprinted);
  session->Command("member", "/imprint");
  EXPECT_EQ(session.LastAnswer(), kImprinted);
  EXPECT_EQ(session->OutstandingBlocks(), kFilledBlocks) << "every answer given back";
  EXPECT_EQ(session.CountLogs("warning", kNotRefreshed), 1U);
  EXPECT_EQ(session.CountLogs("warning", "answered with a malformed array (count " +
                                             std::to_string(shape.count) + ", capacity " +
                                             std::to_string(shape.capacity)),
            1U);

  shape_answers(true, 0, 0, false);
  session->Groups().Clear("Admins");
  session->Wait(30 * kSeconds);
  EXPECT_EQ(session.CountLogs("info", "Group members refreshed again"), 1U);
  session->Command("admin", "/imprint");
  EXPECT_EQ(session.LastAnswer(), kNotInTribe) << "a good answer is taken again";
  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

INSTANTIATE_TEST_SUITE_P(FaultyPermissionsPlugins, MalformedAnswers,
                         ::testing::Values(Shape{"null_data", 5, 5, false},
                                           Shape{"count_over_capacity", 100'000, 1, true},
                                           Shape{"one_past_capacity", 2, 1, true},
                                           Shape{"largest_count", 2'147'483'647, 1, true},
                                           Shape{"negative_count", -5, 1, true},
                                           Shape{"negative_count_without_storage", -1, 0, false}),
                         test_support::NameField());

struct Removal {
  const char* name;
  const char* member;
};

class FailedReplacement : public ::testing::TestWithParam<Removal> {};

// The member goes missing while the permissions plugin answers "Admins": the refresh found it
// before it began, and the replacement is the first to miss it.
TEST_P(FailedReplacement, LeavesTheListWholeAndNamesTheMissingMember) {
  const char* member = GetParam().member;
  RealPluginHost session;
  Populate(session);
  ASSERT_TRUE(session.Load());
  session->Wait(30 * kSeconds);
  session->Groups().Clear("Admins");
  session->Groups().SetQueryHook([&session, member](const std::string& group) {
    if (group == "Admins") {
      session->GameMembersRemoved().Remove(member);
    }
  });
  session->Wait(30 * kSeconds);
  session->Groups().SetQueryHook(nullptr);
  session->GameMembersRemoved().Restore(member);

  session->Command("admin", "/imprint");
  EXPECT_EQ(session.LastAnswer(), kImprinted) << "the admin is still an admin";
  EXPECT_EQ(session.CountLogs("warning", std::string("cannot copy the members: the host finds "
                                                     "no game member ") +
                                             member + ". The game was probably updated"),
            1U);
  EXPECT_EQ(session.CountLogs("warning", "out of memory"), 0U);
  EXPECT_EQ(session->OutstandingBlocks(), kFilledBlocks);

  session->Wait(30 * kSeconds);
  session->Command("admin", "/imprint");
  EXPECT_EQ(session.LastAnswer(), kNotInTribe) << "the next refresh replaces it";
  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

INSTANTIATE_TEST_SUITE_P(AllocatorMembers, FailedReplacement,
                         ::testing::Values(Removal{"malloc", "FMemory.Malloc"},
                                           Removal{"realloc", "FMemory.Realloc"}),
                         test_support::NameField());

// The game's allocator refuses the copy of "Admins" at every refresh, after the permissions
// plugin has answered: the answer is there, the storage for the new list is not.
TEST(ReplacementOutOfMemory, LeavesTheListWholeAndNamesMemory) {
  constexpr std::uint64_t kNewAdminId = 2002;
  RealPluginHost session;
  Populate(session);
  ASSERT_TRUE(session.Load());
  session->Wait(30 * kSeconds);
  session->Groups().Clear("Admins");
  session->Groups().Add("Admins", {kNewAdminId});
  session->Groups().SetQueryHook([&session](const std::string& group) {
    if (group == "Admins") {
      session->SetMallocRefusals(1);
    }
  });
  session->Wait(3 * 30 * kSeconds);
  session->Groups().SetQueryHook(nullptr);
  session->SetMallocRefusals(0);

  session->Command("admin", "/imprint");
  EXPECT_EQ(session.LastAnswer(), kImprinted) << "the admin is still an admin";
  EXPECT_EQ(session.CountLogs("warning",
                              "Group members not refreshed: cannot copy the 1 members. "
                              "The game's allocator is out of memory."),
            1U);
  EXPECT_EQ(session.CountLogs("warning", kNotRefreshed), 1U);
  EXPECT_EQ(session.CountLogs("warning", "game member"), 0U);
  EXPECT_EQ(session->OutstandingBlocks(), kFilledBlocks) << "every answer given back";

  session->Wait(30 * kSeconds);
  EXPECT_EQ(session.CountLogs("info", "Group members refreshed again"), 1U);
  session->Command("admin", "/imprint");
  EXPECT_EQ(session.LastAnswer(), kNotInTribe) << "the next refresh replaces it";
  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

// Without Free nothing the refresh took could be given back: it ends before its first block,
// says so once, and leaks nothing however often it runs.
TEST(RefreshWithoutFree, TakesNoBlockAndWarnsOnce) {
  RealPluginHost session;
  Populate(session);
  ASSERT_TRUE(session.Load());
  session->Wait(30 * kSeconds);
  session->GameMembersRemoved().Remove("FMemory.Free");
  session->Wait(100 * 30 * kSeconds);
  EXPECT_EQ(session->OutstandingBlocks(), kFilledBlocks);
  EXPECT_EQ(session.CountLogs("warning",
                              "Group members not refreshed: the host finds no game "
                              "member FMemory.Free. The game was probably updated"),
            1U);
  EXPECT_EQ(session.CountLogs("warning", kNotRefreshed), 1U);
  EXPECT_EQ(session->Events().OfKind(sandbox::EventKind::kPermissions).size(), 2U)
      << "the permissions plugin is not asked without Free";

  session->GameMembersRemoved().Restore("FMemory.Free");
  session->Wait(30 * kSeconds);
  EXPECT_EQ(session.CountLogs("info", "Group members refreshed again"), 1U);
  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

}  // namespace
