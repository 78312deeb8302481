// A reload's replacement of the settings on the game thread against the refresh's reading of the
// group names on its own thread, the plugin's own code on both sides and nothing else between
// them: no load lock, whose holds ThreadSanitizer takes as ordering the two threads. Under
// ThreadSanitizer a replacement or a read outside the settings' lock is reported as a race; the
// names read are always whole ones of some settings.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "config/settings.hpp"
#include "in_process_host.hpp"
#include "permissions/group_refresh.hpp"
#include "sandbox/host/fstring_text.hpp"

namespace {

constexpr int kReloads = 2000;

cradlebond::Settings SettingsNaming(const std::string& group, const std::string& admins) {
  cradlebond::Settings settings;
  settings.AllowedGroup = FString(group);
  settings.AdminGroup = FString(admins);
  return settings;
}

TEST(SettingsSwap, AReloadAndTheRefreshsReadingOfTheNamesMeetOnlyUnderTheLock) {
  InProcessHost session(InProcessHost::FreshFolder("cradlebond-settings-swap-"), false);
  cradlebond::ReplacePluginSettings(SettingsNaming("Breeders", "Admins"));
  const cradlebond::resident::RefreshSteps& steps = cradlebond::GroupRefreshSteps();
  std::atomic<bool> reloading{true};
  std::atomic<int> torn{0};
  std::thread refresh([&] {
    while (reloading.load()) {
      for (const auto group : {cradlebond::resident::MemberGroup::kAllowed,
                               cradlebond::resident::MemberGroup::kAdmins}) {
        FString name;
        ASSERT_TRUE(steps.group_name(group, &name));
        const std::string text = sandbox::FStringToUtf8(name);
        if (text != "Breeders" && text != "Tamers" && text != "Admins" && text != "Owners") {
          torn.fetch_add(1);
        }
      }
    }
  });
  for (int reload = 0; reload < kReloads; ++reload) {
    cradlebond::ReplacePluginSettings(reload % 2 == 0 ? SettingsNaming("Tamers", "Owners")
                                                      : SettingsNaming("Breeders", "Admins"));
  }
  reloading.store(false);
  refresh.join();
  EXPECT_EQ(torn.load(), 0);
  cradlebond::ReplacePluginSettings({});
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

}  // namespace
