// A permissions plugin that stays away, or fails, for hours: the log hears once when refreshes
// start failing, once when they work again, and again only when they fail after that.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "member_and_admin.hpp"

namespace {

using namespace member_and_admin;

TEST(RefreshReports, AnHourWithoutThePermissionsPluginIsOneWarning) {
  RealPluginHost session;
  Populate(session);
  session->SetPermissionsMode(sandbox::PermissionsMode::kAbsent);
  ASSERT_TRUE(session.Load());
  session->Wait(3600 * kSeconds);  // 119 refreshes
  EXPECT_EQ(session.CountLogs("warning", "Group members not refreshed: cannot bind"), 1U);
  // In the same words on every platform: the file is there, the server has not loaded it.
  EXPECT_EQ(session.CountLogs("warning", ": the server has not loaded it. Install"), 1U);
  EXPECT_EQ(session.CountLogs("info", "Group members refreshed again"), 0U);

  session->SetPermissionsMode(sandbox::PermissionsMode::kPresent);
  session->Wait(3600 * kSeconds);
  EXPECT_EQ(session.CountLogs("info", "Group members refreshed again"), 1U);
  session->Command("member", "/imprint");
  EXPECT_EQ(session.LastAnswer(), kImprinted);

  // Failing after having worked is news again, whatever the reason; going on failing is not.
  session->SetPermissionsMode(sandbox::PermissionsMode::kThrowing);
  session->Wait(1800 * kSeconds);
  session->SetPermissionsMode(sandbox::PermissionsMode::kAbsent);
  session->Wait(1800 * kSeconds);
  EXPECT_EQ(session.CountLogs("warning", "Group members not refreshed"), 2U);
  EXPECT_EQ(session.CountLogs("warning", "(sandbox mode throwing)"), 1U);
  session->Command("member", "/imprint");
  EXPECT_EQ(session.LastAnswer(), kImprinted);  // the lists keep the last answer

  session->SetPermissionsMode(sandbox::PermissionsMode::kPresent);
  session->Wait(30 * kSeconds);
  EXPECT_EQ(session.CountLogs("info", "Group members refreshed again"), 2U);
  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

}  // namespace
