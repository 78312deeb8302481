// Random sessions of starts, stops, refreshes, permissions plugins that come, go, fail and answer
// with malformed arrays, and group edits, each step checked against a small model of what the
// plugin must answer: who passes, how much game memory it holds, and how often the log has
// warned (of failed refreshes, and of the rule's group without a member) and said that the group
// has members again. A shutdown may land while a refresh is inside the permissions plugin; the
// model then expects nothing of that refresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "member_and_admin.hpp"

namespace {

using namespace member_and_admin;

struct Model {
  bool loaded = false;
  std::int64_t load_time = 0;
  bool member_in_group = true;  // of the groups the permissions plugin holds
  bool admin_in_group = true;
  sandbox::PermissionsMode mode = sandbox::PermissionsMode::kPresent;
  bool malformed = false;  // the permissions plugin's answers are malformed arrays
  // What this load's lists hold, as last fetched.
  bool member_listed = false;
  bool admin_listed = false;
  bool failing = false;
  std::size_t warnings = 0;
  // The group of the rule found without a member, and found with members after that: each said
  // once a load.
  bool empty_group_warned = false;
  bool members_again = false;

  // The refreshes of this load that fall due in (from, to].
  void Advance(std::int64_t from, std::int64_t to) {
    if (!loaded) {
      return;
    }
    // The start hands the host the recurring refresh 30 s on, which runs it at once.
    const std::int64_t first = load_time + 30 * kSeconds;
    for (std::int64_t due = first; due <= to; due += 30 * kSeconds) {
      if (due > from) {
        Refresh();
      }
    }
  }
  void Refresh() {
    if (mode == sandbox::PermissionsMode::kPresent && !malformed) {
      admin_listed = admin_in_group;
      member_listed = member_in_group;
      failing = false;
      if (!member_in_group && !empty_group_warned) {
        empty_group_warned = true;
        ++warnings;
      } else if (member_in_group && empty_group_warned) {
        members_again = true;
      }
      return;
    }
    if (!failing) {
      ++warnings;
    }
    failing = true;
  }
  [[nodiscard]] std::size_t Memory() const {
    return loaded ? 2 + (member_listed ? 1 : 0) + (admin_listed ? 1 : 0) : 0;
  }
};

class RefreshModel : public ::testing::TestWithParam<unsigned> {};

// Adds the id to the group or takes it out again, as `in_group` says it is not yet.
void ToggleMember(RealPluginHost& session, const std::string& group, std::uint64_t id,
                  bool& in_group) {
  in_group = !in_group;
  if (in_group) {
    session->Groups().Add(group, {id});
  } else {
    session->Groups().Remove(group, {id});
  }
}

TEST_P(RefreshModel, RandomSessionsAnswerAsTheModelSays) {
  std::mt19937 random(GetParam());
  RealPluginHost session;
  Populate(session);
  Model model;
  std::size_t warnings_before_load = 0;
  std::size_t members_again_before_load = 0;
  const sandbox::PermissionsMode modes[] = {sandbox::PermissionsMode::kPresent,
                                            sandbox::PermissionsMode::kAbsent,
                                            sandbox::PermissionsMode::kThrowing};
  for (int step = 0; step < 150; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const std::int64_t now = static_cast<std::int64_t>(session->Now() * 1e6 + 0.5);
    switch (random() % 9) {
      case 0:
        if (!model.loaded) {
          ASSERT_TRUE(session.Load());
          model = Model{
              true, now, model.member_in_group, model.admin_in_group, model.mode, model.malformed};
          warnings_before_load = session.LogTexts("warning").size();
          members_again_before_load = session.CountLogs("info", "has members again");
        } else {
          session->Unload();
          model.loaded = false;
        }
        break;
      case 1:
        model.mode = modes[random() % 3];
        session->SetPermissionsMode(model.mode);
        break;
      case 5: {
        const sandbox::PermissionsCorruption kinds[] = {
            sandbox::PermissionsCorruption::kOff, sandbox::PermissionsCorruption::kNullData,
            sandbox::PermissionsCorruption::kCountOverCapacity,
            sandbox::PermissionsCorruption::kNegativeCount};
        const sandbox::PermissionsCorruption kind = kinds[random() % 4];
        model.malformed = kind != sandbox::PermissionsCorruption::kOff;
        session->SetPermissionsCorruption(kind);
        break;
      }
      case 2:
        ToggleMember(session, "Breeders", kMemberId, model.member_in_group);
        break;
      case 3:
        ToggleMember(session, "Admins", kAdminId, model.admin_in_group);
        break;
      case 4:
        if (model.loaded) {
          // A refresh inside the permissions plugin when the stop comes: it changes nothing
          // that the model could see, and leaves nothing behind once it is over.
          session->Wait(30 * kSeconds, true);
          session->Unload();
          session->Settle();
          model.loaded = false;
        }
        break;
      default: {
        const std::int64_t wait = (random() % 100) * kSeconds;
        session->Wait(wait);
        model.Advance(now, now + wait);
        break;
      }
    }
    if (model.loaded) {
      session->Command("member", "/imprint");
      ASSERT_EQ(session.LastAnswer(), model.member_listed ? kImprinted : kNotInTribe);
      session->Command("admin", "/imprint");
      ASSERT_EQ(session.LastAnswer(), model.admin_listed ? kImprinted : kNotInTribe);
      ASSERT_EQ(session.LogTexts("warning").size() - warnings_before_load, model.warnings);
      ASSERT_EQ(session.CountLogs("info", "has members again") - members_again_before_load,
                model.members_again ? 1U : 0U);
    }
    ASSERT_EQ(session->OutstandingBlocks(), model.Memory());
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RefreshModel, ::testing::Range(1U, 9U),
                         [](const ::testing::TestParamInfo<unsigned>& seed) {
                           return "seed_" + std::to_string(seed.param);
                         });

}  // namespace
