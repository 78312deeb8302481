#include "permissions/start_record.hpp"

#include <fmt/format.h>

#include "config/setting_text.hpp"
#include "permissions/refresh_timing.hpp"

namespace cradlebond {
namespace {

std::string CommandPart(const Settings& settings) {
  if (settings.ImprintCommand.Count() == 0) {
    return "the imprint command is off (no command word)";
  }
  return "the command word is " + QuotedSettingText(settings.ImprintCommand);
}

std::string WhoPart(const Settings& settings) {
  if (!settings.RequireGroupToImprint) {
    return "every player may imprint their own tribe's creatures";
  }
  if (settings.AllowedGroup.Count() == 0) {
    return "no group is named for the group rule, so only admins may imprint";
  }
  return "only members of the group " + QuotedSettingText(settings.AllowedGroup) +
         " may imprint their own tribe's creatures";
}

std::string AdminPart(const Settings& settings) {
  if (settings.AdminGroup && settings.AdminGroup->Count() == 0) {
    return "no admin group is named, so no one may imprint past these rules";
  }
  return "members of the admin group " + QuotedAdminGroup(settings.AdminGroup) +
         " may imprint any creature";
}

std::string RefreshPart(GroupLists lists) {
  if (lists == GroupLists::kNeverFetched) {
    return "group lists are never fetched in this load";
  }
  return fmt::format("the first group refresh comes about {} s after this start, then every {} s",
                     kFirstRefreshSeconds, kRefreshIntervalSeconds);
}

}  // namespace

std::string SettingsInForce(const Settings& settings, GroupLists lists) {
  return fmt::format(
      "Cradlebond started: {}; {}; {}; {}; {}.", CommandPart(settings), WhoPart(settings),
      settings.AllowAdultImprinting ? "adults may be imprinted too" : "babies only, no adults",
      AdminPart(settings), RefreshPart(lists));
}

}  // namespace cradlebond
