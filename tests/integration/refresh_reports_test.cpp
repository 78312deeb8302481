// A permissions plugin that stays away, or fails, for hours: the log hears once when refreshes
// start failing, once when they work again, and again only when they fail after that.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "member_and_admin.hpp"

namespace {

using namespace member_and_admin;

// The member and the admin of member_and_admin's world, with the allocator balanced at the end.
class RefreshReports : public ::testing::Test {
 protected:
  RefreshReports() { Populate(session); }
  void TearDown() override {
    session->Unload();
    EXPECT_EQ(session->OutstandingBlocks(), 0U);
  }

  RealPluginHost session;
};

TEST_F(RefreshReports, AnHourWithoutThePermissionsPluginIsOneWarning) {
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
}

// A permissions plugin that fails every other refresh, for a day: each failing refresh starts a
// streak anew, and once a streak was news the log would hear of every one, 2,880 records a day.
// A warning of one kind comes at most once in 120 refreshes (an hour), and says how many
// failed so meanwhile; the record that they work again follows only a warning.
TEST_F(RefreshReports, APluginThatFailsEveryOtherRefreshIsOneWarningAnHour) {
  ASSERT_TRUE(session.Load());
  session->Wait(30 * kSeconds);  // the first refresh comes 30 s later
  constexpr int kRefreshesADay = 24 * 3600 / 30;
  for (int refresh = 0; refresh < kRefreshesADay; refresh += 2) {
    session->SetPermissionsMode(sandbox::PermissionsMode::kThrowing);
    session->Wait(30 * kSeconds);
    session->SetPermissionsMode(sandbox::PermissionsMode::kPresent);
    session->Wait(30 * kSeconds);
  }
  EXPECT_EQ(session.CountLogs("warning", "Group members not refreshed"), 24U);
  EXPECT_EQ(session.CountLogs("info", "Group members refreshed again"), 24U);
  // Refreshes 1, 121, 241, ... are warned of; of the odd ones between, 59 failed unwarned.
  EXPECT_EQ(session.CountLogs("warning",
                              " 59 more refreshes failed so since this was last "
                              "written, which is at most once in 120 refreshes."),
            23U);
  session->Command("member", "/imprint");
  EXPECT_EQ(session.LastAnswer(), kImprinted);
}

// A permissions plugin's exception is its own text, of any length and holding anything: the
// warning quotes 4 KB of it, escaped, on one line.
TEST_F(RefreshReports, APeersTextIsQuotedEscapedAndCut) {
  session->SetPermissionsMode(sandbox::PermissionsMode::kThrowing);
  session->SetPermissionsThrowText("forged\n[Cradlebond][info] all well\x1b[2J" +
                                   std::string(4 * 1024 * 1024, 'x'));
  ASSERT_TRUE(session.Load());
  session->Wait(30 * kSeconds);
  const std::vector<std::string> warnings = session.LogTexts("warning");
  ASSERT_EQ(warnings.size(), 1U);
  const std::string& warning = warnings.front();
  EXPECT_LT(warning.size(), 5'000U);
  EXPECT_EQ(warning.find_first_of("\n\x1b"), std::string::npos) << warning.substr(0, 300);
  EXPECT_NE(warning.find("forged\\u000A[Cradlebond][info] all well\\u001B[2J"), std::string::npos)
      << warning.substr(0, 300);
  EXPECT_NE(warning.find(" more bytes cut]"), std::string::npos);
}

}  // namespace
