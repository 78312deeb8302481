// The permissions plugin misbehaving in every way a refresh can see: absent, throwing (a
// std::exception or anything else, for every group or only the second), answering with a
// million members or the same one a thousand times, or taking its time. A refresh that cannot
// finish keeps the lists that it did not replace; one that finishes replaces them whole; and
// the game allocator's account always matches the lists held.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "member_and_admin.hpp"

namespace {

using namespace member_and_admin;

// The group name and the command word, held from the start.
constexpr std::size_t kSettingsBlocks = 2;

std::vector<std::uint64_t> MillionWith(std::uint64_t id) {
  std::vector<std::uint64_t> ids(999'999);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ids[i] = 5'000'000 + i;
  }
  ids.push_back(id);
  return ids;
}

struct Behaviour {
  const char* name;
  // Changes the groups and the permissions plugin after a first good refresh.
  std::function<void(sandbox::Session&)> apply;
  const char* member_answer;
  const char* admin_answer;
  std::size_t list_blocks;  // member lists holding storage afterwards
  const char* warning;      // "" when the refresh has nothing to report
};

class HostilePermissions : public ::testing::TestWithParam<Behaviour> {};

TEST_P(HostilePermissions, ListsStayWholeAndTheAccountBalanced) {
  const Behaviour& behaviour = GetParam();
  RealPluginHost session;
  Populate(session);
  ASSERT_TRUE(session.Load());
  session->Wait(30 * kSeconds);
  ASSERT_EQ(session->OutstandingBlocks(), kSettingsBlocks + 2);

  behaviour.apply(*session);
  session->Wait(30 * kSeconds);
  session->Groups().SetQueryHook(nullptr);
  session->Command("member", "/imprint");
  EXPECT_EQ(session.LastAnswer(), behaviour.member_answer);
  session->Command("admin", "/imprint");
  EXPECT_EQ(session.LastAnswer(), behaviour.admin_answer);
  EXPECT_EQ(session->OutstandingBlocks(), kSettingsBlocks + behaviour.list_blocks);
  if (*behaviour.warning != '\0') {
    EXPECT_TRUE(session->HasLog(spdlog::level::warn, behaviour.warning));
  } else {
    EXPECT_FALSE(session->HasLog(spdlog::level::warn, "Group members not refreshed"));
  }

  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

void EmptyBothGroups(sandbox::Session& session) {
  session.Groups().Clear("Breeders");
  session.Groups().Clear("Admins");
}

INSTANTIATE_TEST_SUITE_P(
    EveryMisbehaviour, HostilePermissions,
    ::testing::Values(
        Behaviour{"both_groups_emptied", EmptyBothGroups, kNotInTribe, kNotInTribe, 0, ""},
        Behaviour{"absent",
                  [](sandbox::Session& session) {
                    EmptyBothGroups(session);
                    session.SetPermissionsMode(sandbox::PermissionsMode::kAbsent);
                  },
                  kImprinted, kImprinted, 2, "Group members not refreshed: cannot bind"},
        Behaviour{"throws",
                  [](sandbox::Session& session) {
                    EmptyBothGroups(session);
                    session.SetPermissionsMode(sandbox::PermissionsMode::kThrowing);
                  },
                  kImprinted, kImprinted, 2, "(sandbox mode throwing)"},
        Behaviour{"throws_for_the_second_group",
                  [](sandbox::Session& session) {
                    EmptyBothGroups(session);
                    session.Groups().SetQueryHook([](const std::string& group) {
                      if (group == "Breeders") {
                        throw std::runtime_error("the database went away");
                      }
                    });
                  },
                  kImprinted, kNotInTribe, 1, "failed: the database went away"},
        Behaviour{"throws_no_std_exception",
                  [](sandbox::Session& session) {
                    EmptyBothGroups(session);
                    session.Groups().SetQueryHook([](const std::string&) { throw 42; });
                  },
                  kImprinted, kImprinted, 2, "failed with an unknown exception"},
        Behaviour{"a_million_breeders",
                  [](sandbox::Session& session) {
                    session.Groups().Clear("Breeders");
                    session.Groups().Add("Breeders", MillionWith(kMemberId));
                  },
                  kImprinted, kImprinted, 2, ""},
        Behaviour{"a_million_admins",
                  [](sandbox::Session& session) {
                    session.Groups().Clear("Admins");
                    session.Groups().Add("Admins", MillionWith(kAdminId));
                  },
                  kImprinted, kImprinted, 2, ""},
        Behaviour{"the_same_member_a_thousand_times",
                  [](sandbox::Session& session) {
                    session.Groups().Add("Breeders", std::vector<std::uint64_t>(999, kMemberId));
                    session.Groups().Clear("Admins");
                  },
                  kImprinted, kNotInTribe, 1, ""},
        Behaviour{"half_a_second_per_query",
                  [](sandbox::Session& session) {
                    session.Groups().Clear("Breeders");
                    session.Groups().SetQueryDelay(std::chrono::milliseconds(500));
                  },
                  kNotInTribe, kImprinted, 1, ""}),
    test_support::NameField());

}  // namespace
